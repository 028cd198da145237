// The wound stage of a hit: the resolver of each damage type, all one shape. A base tally for
// the struck sub-area, woundRolls rolls on its wound table (with the checks and sub-rolls rows
// run), for cutting the severing check, then the tally report.
#pragma once

#include <cstdint>

#include "dice/chance.hpp"
#include "location/sub_areas.hpp"
#include "wounds/wound_data.hpp"
#include "wounds/wound_report.hpp"

namespace skada {

using DamageType = std::int32_t;  // 1 cutting, 2 crushing, 3 stabbing; others have no wounds

// Where a resolver's chance elements come from and where it reports what happened.
struct WoundContext {
  Chance& chance;
  WoundReport& report;
};

// The fixed data of each damage type.
extern const DamageTypeWounds kCuttingWounds;
extern const DamageTypeWounds kCrushingWounds;
extern const DamageTypeWounds kStabbingWounds;

// The one resolver every damage type shares; `lethalChoice` matters only where there is severing.
void resolveHit(WoundContext context, const DamageTypeWounds& wounds, SubArea subArea, std::int64_t reducedDamage,
                std::int32_t woundDie, std::int32_t strength, std::int32_t lethalChoice);

void resolveCutting(WoundContext context, SubArea subArea, std::int64_t reducedDamage, std::int32_t woundDie,
                    std::int32_t strength, std::int32_t lethalChoice);
void resolveCrushing(WoundContext context, SubArea subArea, std::int64_t reducedDamage, std::int32_t woundDie,
                     std::int32_t strength);
void resolveStabbing(WoundContext context, SubArea subArea, std::int64_t reducedDamage, std::int32_t woundDie,
                     std::int32_t strength);

// Calls the resolver of the damage type; any other damage type has no wound stage at all.
void resolveWound(WoundContext context, DamageType damageType, SubArea subArea, std::int64_t reducedDamage,
                  std::int32_t woundDie, std::int32_t strength, std::int32_t lethalChoice);

// Severing dice of a cut: R / 10, one more on a lethal attack (answer 2 only).
constexpr std::int64_t severDice(std::int64_t reducedDamage, std::int32_t lethalChoice) {
  return reducedDamage / 10 + (lethalChoice == 2 ? 1 : 0);
}

}  // namespace skada
