#include "rules/drawn_chance.hpp"

#include "rules/open_die.hpp"

namespace skada {

void DrawnChance::beginLocation() {
  // Both draws are made on every roll, also when the area is then typed or needs no sub-area.
  area_ = random_.nextRandom() % 10;
  subArea_ = random_.nextRandom() % 10;
}

void DrawnChance::useWoundDie(std::int32_t woundDie) {
  woundDie_ = woundDie;
  // The remainder takes the sign of the draw, which is never negative, so a negative die d
  // still rolls 1 to -d: the remainder is that of the draw by |d|.
  woundSides_ = woundDie < 0 ? 0u - std::uint32_t(woundDie) : std::uint32_t(woundDie);
  woundReciprocal_ = ~std::uint64_t(0) / woundSides_ + 1;  // wraps to 0 for one side: remainder 0
}

std::int64_t DrawnChance::openDice(std::int64_t count, std::string_view) { return rollOpenD6s(random_, count); }

}  // namespace skada
