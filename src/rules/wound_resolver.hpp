// The wound stage of a hit, one resolver for every damage type: a base tally for the struck
// sub-area, woundRolls rolls on its wound table (with the checks and sub-rolls rows run), the
// severing check where the type severs, then the tally.
#pragma once

#include <cstdint>

#include "rules/chance.hpp"
#include "rules/damage_types.hpp"
#include "rules/hit_answers.hpp"
#include "rules/hit_report.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

class DrawnChance;

// How a hit's resolution ended: done, or stopped where the chance source ran dry.
enum class HitEnd { done, stopped };

// Resolves the wound stage of the hit `struck` (its sub-area and reduced damage) for damage type
// `type`, with the wound die, the defender's strength and the lethal choice of `answers` (the
// last matters only where the type severs), telling `report` as it goes.
HitEnd resolveWounds(Chance& chance, HitReport& report, const DamageType& type, const StruckHit& struck,
                     const HitAnswers& answers);
// The same for a caller that knows its source is the generator: a path of its own, which the
// WebAssembly module keeps apart from the seam's that waits for the game master's rolls.
HitEnd resolveWounds(DrawnChance& chance, HitReport& report, const DamageType& type, const StruckHit& struck,
                     const HitAnswers& answers);

// Severing dice of a cut: R / 10, one more on a lethal attack (answer 2 only).
constexpr std::int64_t severDice(std::int64_t reducedDamage, std::int32_t lethalChoice) {
  return reducedDamage / 10 + (lethalChoice == 2 ? 1 : 0);
}

}  // namespace skada
