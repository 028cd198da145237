// A hit as one JSON document, for bots, virtual tabletops and scripts: the answers as understood,
// the location draws, the damage, every wound roll with its row's identity and texts, the checks,
// the tally and the knockback; enough to rebuild the console report, which it does not carry.
// Written as the hit happens, so a long hit streams through the output as the report does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/output.hpp"
#include "rules/hit_answers.hpp"
#include "rules/hit_location.hpp"
#include "rules/hit_report.hpp"

namespace skada {

// What the record tells of a hit before it is resolved.
struct HitRecordHead {
  const HitAnswers* answers = nullptr;
  HitLocation location;
  std::optional<std::int64_t> damageDiceSum;  // where the damage was rolled
  std::optional<std::uint32_t> seed;          // the generator's state before the hit; none with own dice
};

class JsonHitRecord final : public HitReport {
 public:
  JsonHitRecord(Output& out, HitRecordHead head) : out_(out), head_(head) {}

  void struck(const StruckHit& hit) override;
  // Flattened, as the console's: a long record is mostly these.
  [[gnu::flatten]] void woundRolled(const WoundRoll& roll) override {
    out_.text(openRoll(roll.which.number));
    if (roll.row != nullptr) {
      out_.text(rowFragment(roll));
    } else {
      faceAboveTheTable(roll);
    }
  }
  void teethCounted(const WoundRoll& roll, std::int64_t teeth) override;
  void boneChecked(const BoneCheckResult& check) override;
  void organStruck(int organ) override;
  void severingChecked(const SeveringResult& severing) override;
  void tallied(const WoundTally& tally) override;
  // Closes the document and its line.
  void knockedBack(const Knockback& knockback) override;

 private:
  // `{"roll":N` after the roll before it: the numbers count up by one from roll to roll, and
  // counting the digits up costs a long hit much less than printing each number anew.
  std::string_view openRoll(std::int64_t number) {
    if (rollDigits_ == nullptr || number != nextRoll_ || number > kExactRolls) return openRollAfresh(number);
    ++nextRoll_;
    char* last = rollText_.data() + rollText_.size() - 1;
    char* digit = last;
    for (; digit >= rollDigits_ && *digit == '9'; --digit) *digit = '0';
    if (digit >= rollDigits_) {
      ++*digit;
    } else {  // one digit more: 99 becomes 100, and the prefix moves before it
      --rollDigits_;
      *rollDigits_ = '1';
      kRollPrefix.copy(rollDigits_ - kRollPrefix.size(), kRollPrefix.size());
    }
    return {rollDigits_ - kRollPrefix.size(), std::size_t(last + 1 - (rollDigits_ - kRollPrefix.size()))};
  }
  std::string_view openRollAfresh(std::int64_t number);
  void faceAboveTheTable(const WoundRoll& roll);
  // Ends the list of wound rolls, once.
  void endRolls();
  // The part of a roll from its die on, for a row of the table: made once for each row of a hit,
  // which rolls one die.
  const std::string& rowFragment(const WoundRoll& roll);

  Output& out_;
  HitRecordHead head_;
  static constexpr std::string_view kRollPrefix = "},{\"roll\":";
  static constexpr std::int64_t kExactRolls = std::int64_t(1) << 53;
  bool rollsOpen_ = false;
  // The opening of the last roll: kRollPrefix and its number's digits, right-aligned in
  // rollText_ from rollDigits_ on (null before the first); nextRoll_ the number it gives the
  // next roll, counted up.
  std::array<char, 48> rollText_{};
  char* rollDigits_ = nullptr;
  std::int64_t nextRoll_ = 0;
  bool anyRoll_ = false;
  bool severingTold_ = false;
  std::array<std::string, kWoundRowIdentities> rowFragments_;
  std::vector<std::pair<const BoneCheck*, std::array<std::string, 2>>> boneFragments_;  // holds, broken
};

}  // namespace skada
