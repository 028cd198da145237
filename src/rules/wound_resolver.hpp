// The wound stage of a hit, one resolver for every damage type: a base tally for the struck
// sub-area, woundRolls rolls on its wound table (with the checks and sub-rolls rows run), the
// severing check where the type severs, then the tally.
#pragma once

#include <cstdint>

#include "rules/chance.hpp"
#include "rules/damage_types.hpp"
#include "rules/hit_report.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

class DrawnChance;

// How a hit's resolution ended: done, or stopped where the chance source ran dry.
enum class HitEnd { done, stopped };

// What the wound stage needs to know of a hit.
struct WoundedHit {
  SubArea subArea = 0;
  std::int64_t reducedDamage = 0;
  std::int32_t woundDie = 0;
  std::int32_t strength = 0;
  std::int32_t lethalChoice = 0;  // matters only where the type severs
};

// Resolves the wound stage of `hit` for damage type `type`, telling `report` as it goes.
HitEnd resolveWounds(Chance& chance, HitReport& report, const DamageType& type, const WoundedHit& hit);
// The same with the generator's rolls made inline, for a caller that knows it has the generator.
HitEnd resolveWounds(DrawnChance& chance, HitReport& report, const DamageType& type, const WoundedHit& hit);

// Severing dice of a cut: R / 10, one more on a lethal attack (answer 2 only).
constexpr std::int64_t severDice(std::int64_t reducedDamage, std::int32_t lethalChoice) {
  return reducedDamage / 10 + (lethalChoice == 2 ? 1 : 0);
}

}  // namespace skada
