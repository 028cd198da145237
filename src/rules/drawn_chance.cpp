#include "rules/drawn_chance.hpp"

#include "rules/open_die.hpp"

namespace skada {

void DrawnChance::beginLocation() {
  // Both draws are made on every roll, also when the area is then typed or needs no sub-area.
  area_ = random_.nextRandom() % 10;
  subArea_ = random_.nextRandom() % 10;
}

namespace {

// The wound roll a draw makes on a die of `sides` sides, given reciprocal = 2^64 / sides rounded
// up: the fraction part of draw / sides, scaled back up by sides, is the exact remainder for
// every 32-bit draw and die, and needs no division.
int rollFromDraw(int draw, std::uint64_t reciprocal, std::uint32_t sides) {
  __extension__ typedef unsigned __int128 Wide;
  std::uint64_t fraction = reciprocal * std::uint32_t(draw);
  return static_cast<int>((Wide(fraction) * sides) >> 64) + 1;
}

}  // namespace

void DrawnChance::useWoundDie(std::int32_t woundDie) {
  // A hit rolls the same die again and again: its reciprocal is worked out once.
  if (woundDie == woundDie_) return;
  woundDie_ = woundDie;
  // The remainder takes the sign of the draw, which is never negative, so a negative die d
  // still rolls 1 to -d: the remainder is that of the draw by |d|.
  woundSides_ = woundDie < 0 ? 0u - std::uint32_t(woundDie) : std::uint32_t(woundDie);
  woundReciprocal_ = ~std::uint64_t(0) / woundSides_ + 1;  // wraps to 0 for one side: remainder 0
}

int DrawnChance::woundRoll(std::int32_t woundDie, WoundRollNumber) {
  useWoundDie(woundDie);
  return rollFromDraw(random_.nextRandom(), woundReciprocal_, woundSides_);
}

std::int64_t DrawnChance::openDice(std::int64_t count, std::string_view) { return rollOpenD6s(random_, count); }

}  // namespace skada
