// A hit as one JSON document, for bots, virtual tabletops and scripts: the answers as understood,
// the location draws, the damage, every wound roll with its row's identity and texts, the checks,
// the tally and the knockback; enough to rebuild the console report, which it does not carry.
// Written as the hit happens, so a long hit streams through the output as the report does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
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
  void woundRolled(const WoundRoll& roll) override;
  void teethCounted(const WoundRoll& roll, std::int64_t teeth) override;
  void boneChecked(const BoneCheckResult& check) override;
  void organStruck(int organ) override;
  void severingChecked(const SeveringResult& severing) override;
  void tallied(const WoundTally& tally) override;
  // Closes the document and its line.
  void knockedBack(const Knockback& knockback) override;

 private:
  // Ends the list of wound rolls, once.
  void endRolls();
  // The part of a roll from its face on, for a row of the table: made once for each row of a hit.
  const std::string& rowFragment(const WoundRoll& roll);

  Output& out_;
  HitRecordHead head_;
  bool rollsOpen_ = false;
  bool anyRoll_ = false;
  bool severingTold_ = false;
  std::array<std::string, kWoundRowIdentities> rowFragments_;
  std::vector<std::pair<const BoneCheck*, std::array<std::string, 2>>> boneFragments_;  // holds, broken
};

}  // namespace skada
