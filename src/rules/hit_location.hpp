// Where the blow lands: a body area, rolled on the area table of the damage type and roll mode
// or typed from the area menu, then a sub-area rolled on the body area's sub-area table.
#pragma once

#include <cstdint>
#include <optional>

#include "rules/chance.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

class DrawnChance;

// Where a hit lands, and the draws of its hit-location roll (0 to 9, 0 read as a ten), each only
// where it decided something: none when the sub-area is typed.
struct HitLocation {
  SubArea subArea = 0;
  std::optional<int> areaDraw;
  std::optional<int> subAreaDraw;
};

// One hit-location roll in rollMode 0 normal, 1 high, 2 low or 3 on the typed
// area; on the area table unless the area was typed, then on the sub-area table where it gives a
// choice. Out-of-table values stand for themselves, as the game has it. The
// draws come from `chance`; where it has stopped, the sub-area means nothing.
HitLocation drawHitLocation(Chance& chance, std::int32_t damageType, int rollMode, std::optional<BodyArea> typedArea);
// The same from the generator, known to be one: a path that never waits for a roll, which the
// WebAssembly module keeps apart from the one that does (and its calls direct).
HitLocation drawHitLocation(DrawnChance& chance, std::int32_t damageType, int rollMode,
                            std::optional<BodyArea> typedArea);

// The one sub-area a body area can give (the chest's), if its table gives no choice.
std::optional<SubArea> onlySubAreaOf(BodyArea bodyArea);

// The table lookups alone, for a given pair of draws (0 to 9 each, 0 read as a ten).
BodyArea bodyAreaForDraw(std::int32_t damageType, int rollMode, int areaDraw);
SubArea subAreaForDraw(BodyArea bodyArea, int subAreaDraw);

}  // namespace skada
