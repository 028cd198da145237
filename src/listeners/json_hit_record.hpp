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
#include "listeners/json_writer.hpp"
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
  JsonHitRecord(Output& out, HitRecordHead head) : out_(out), json_(out), head_(head) {}

  void struck(const StruckHit& hit) override;
  // Flattened, as the console's: a long record is mostly these.
  [[gnu::flatten]] void woundRolled(const WoundRoll& roll) override {
    if (roll.row == nullptr) return faceAboveTheTable(roll);
    const std::string& row = rowFragment(roll);
    if (counted(roll)) {
      nextRoll(row);  // the roll before was left open for what its checks add
    } else {
      rollNumberAfresh(roll.which.number);
      json_.members(row);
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
  // A roll numbered one more than the roll before, which it closes, with its row's members: the
  // number's digits are counted up in place, which costs a long hit much less than printing each
  // number anew.
  void nextRoll(std::string_view row) {
    ++nextRoll_;
    char* last = rollText_.data() + rollText_.size() - 1;
    char* digit = last;
    for (; digit >= rollDigits_ && *digit == '9'; --digit) *digit = '0';
    if (digit >= rollDigits_) {
      ++*digit;
    } else {  // one digit more: 99 becomes 100, and the key moves before it
      --rollDigits_;
      *rollDigits_ = '1';
      kRollKey.copy(rollDigits_ - kRollKey.size(), kRollKey.size());
    }
    char* const member = rollDigits_ - kRollKey.size();
    json_.nextObjectWith(member, std::size_t(last + 1 - member), row);
  }
  // Whether a roll's number is counted on from the roll before.
  bool counted(const WoundRoll& roll) const {
    return rollDigits_ != nullptr && roll.which.number == nextRoll_ && roll.which.number <= kExactRolls;
  }
  // A roll not counted on from the one before (the first, say): its number is written, and
  // counted on from when it is a number from 1 to 2^53.
  void rollNumberAfresh(std::int64_t number);
  // A whole roll whose face lies above the table, which does nothing: rare, and kept apart from
  // the rolls of rows.
  [[gnu::noinline]] void faceAboveTheTable(const WoundRoll& roll);
  // Ends the list of wound rolls, once.
  void endRolls();
  // The part of a roll from its die on, for a row of the table: made once for each row of a hit,
  // which rolls one die.
  const std::string& rowFragment(const WoundRoll& roll) {
    const std::string& fragment = rowFragments_[roll.identity.index()];
    return !fragment.empty() ? fragment : firstRowFragment(roll);
  }
  // Made apart from the rolls it serves: its output buffer is no part of their stack frame.
  [[gnu::noinline]] const std::string& firstRowFragment(const WoundRoll& roll);

  Output& out_;
  JsonWriter json_;
  HitRecordHead head_;
  // The member that opens a roll, ,"roll":N, as a writer of members would write it.
  static constexpr std::string_view kRollKey = ",\"roll\":";
  static constexpr std::int64_t kExactRolls = std::int64_t(1) << 53;
  bool rollsOpen_ = false;
  bool rollOpen_ = false;
  // The opening of the last roll: kRollKey and its number's digits, right-aligned in rollText_
  // from rollDigits_ on (null when not counted, and once the rolls end), with room before for
  // the writer's "},{";
  // nextRoll_ the number it gives the next roll.
  std::array<char, 48> rollText_{};
  static_assert(48 >= JsonWriter::kRoomBeforeMembers + kRollKey.size() + 16, "room for 2^53, the last counted");
  char* rollDigits_ = nullptr;
  std::int64_t nextRoll_ = 0;
  bool severingTold_ = false;
  std::array<std::string, kWoundRowIdentities> rowFragments_;
  std::vector<std::pair<const BoneCheck*, std::array<std::string, 2>>> boneFragments_;  // holds, broken
};

}  // namespace skada
