// The wound report as the game master reads it on the console.
#pragma once

#include "console/output.hpp"
#include "wounds/wound_report.hpp"

namespace skada {

class ConsoleWoundReport final : public WoundReport {
 public:
  explicit ConsoleWoundReport(Output& out) : out_(out) {}

  void rowsCameUp(const WoundTable& table, std::span<const int> rows) override {
    out_.texts(rows, [&table](int row) { return table[std::size_t(row - 1)].text; });
  }
  void teethCounted(const WoundRow& row, std::int64_t teeth) override {
    out_.text(row.text);
    out_.number(teeth);
    out_.text(row.afterCount);
  }
  void boneChecked(const BoneCheck& check, bool broken) override;
  void organStruck(int organ) override;
  void severed(SubArea subArea) override;
  void tally(const WoundTally& tally) override { printTally(out_, tally); }

  // The three tally lines, labels lined up on their colons.
  static void printTally(Output& out, const WoundTally& tally);

 private:
  Output& out_;
};

}  // namespace skada
