// What one hit did, told as it happens, in the game's draw order: where it struck and how hard,
// every wound roll and what its row drew, the severing check, the tally and the knockback. The
// console report prints it; the statistics of a simulation count it; any other listener may
// record it.
#pragma once

#include <cstdint>

#include "rules/chance.hpp"
#include "rules/knockback.hpp"
#include "rules/sub_areas.hpp"
#include "rules/tally.hpp"
#include "rules/wound_data.hpp"

namespace skada {

// Told first: the struck sub-area, the total damage and what is left of it after armour.
struct StruckHit {
  SubArea subArea = 0;
  std::int64_t totalDamage = 0;
  std::int64_t reducedDamage = 0;
};

// One wound roll, as it is made.
struct WoundRoll {
  WoundRollNumber which;
  std::int32_t die = 0;
  int face = 0;
  // The row the face chose, and which row of which table it is; null for a face above the table,
  // which does nothing.
  const WoundRow* row = nullptr;
  RowIdentity identity;
};

// A bone-break check: the dice rolled, their sum and whether it beat the defender's strength.
struct BoneCheckResult {
  const BoneCheck* check = nullptr;
  std::int64_t dice = 0;
  std::int64_t sum = 0;
  bool broken = false;
};

// The severing check of a cut: the dice rolled (none at 0 or below), their sum and the verdict.
struct SeveringResult {
  SubArea subArea = 0;
  std::int64_t dice = 0;
  std::int64_t sum = 0;
  bool severed = false;
};

class HitReport {
 public:
  virtual ~HitReport() = default;

  virtual void struck(const StruckHit& hit) = 0;
  // The wound stage, for a damage type that has one and a sub-area of the body. A row that draws
  // tells its draws right after its roll.
  virtual void woundRolled(const WoundRoll& roll) = 0;
  virtual void teethCounted(const WoundRoll& roll, std::int64_t teeth) = 0;  // the jaw row of `roll`
  virtual void boneChecked(const BoneCheckResult& check) = 0;
  virtual void organStruck(int organ) = 0;  // 0 to 9
  virtual void severingChecked(const SeveringResult& severing) = 0;
  virtual void tallied(const WoundTally& tally) = 0;
  // Last of every hit that was not stopped.
  virtual void knockedBack(const Knockback& knockback) = 0;
};

}  // namespace skada
