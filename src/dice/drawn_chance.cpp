#include "dice/drawn_chance.hpp"

#include "dice/open_die.hpp"

namespace skada {

void DrawnChance::beginLocation() {
  // Both draws are made on every roll, also when the area is then typed or needs no sub-area.
  area_ = random_.nextRandom() % 10;
  subArea_ = random_.nextRandom() % 10;
}

int DrawnChance::woundRoll(std::int32_t woundDie) {
  // The remainder takes the sign of the draw, so a negative die d still rolls 1 to -d.
  return static_cast<int>(std::int64_t(random_.nextRandom()) % std::int64_t(woundDie)) + 1;
}

std::int64_t DrawnChance::openDice(std::int64_t count, std::string_view) { return rollOpenD6s(random_, count); }

}  // namespace skada
