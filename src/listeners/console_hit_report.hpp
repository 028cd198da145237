// A hit as the game master reads it on the console: where it struck and how hard, the wound texts
// as their rolls come up, the verdicts of the checks, what was cut off, the tally, the knockback
// and the closing reminder.
#pragma once

#include "console/output.hpp"
#include "rules/hit_report.hpp"

namespace skada {

class ConsoleHitReport final : public HitReport {
 public:
  explicit ConsoleHitReport(Output& out) : out_(out) {}

  void struck(const StruckHit& hit) override;
  // A row that draws prints once its draws are made. Flattened: a long report is mostly these
  // texts, and the copy into the output buffer is cheapest inline.
  [[gnu::flatten]] void woundRolled(const WoundRoll& roll) override {
    if (roll.row != nullptr && roll.row->action == RowAction::none) out_.text(roll.row->text);
  }
  void teethCounted(const WoundRoll& roll, std::int64_t teeth) override {
    out_.text(roll.row->text);
    out_.number(teeth);
    out_.text(roll.row->afterCount);
  }
  void boneChecked(const BoneCheckResult& check) override;
  void organStruck(int organ) override;
  void severingChecked(const SeveringResult& severing) override;
  void tallied(const WoundTally& tally) override;
  void knockedBack(const Knockback& knockback) override;

 private:
  Output& out_;
};

}  // namespace skada
