#include "dice/drawn_chance.hpp"

#include "dice/open_die.hpp"

#include <bit>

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
  if (woundSides_ <= kFifteenBitSides) {
    // With 2^shift at least sides * 2^15, the magic ceil(2^shift / sides) errs by less than
    // 1 / sides on any draw below 2^15, which leaves the quotient exact; the product stays
    // below 2^15 * (2^16 + 1).
    woundShift_ = 15 + std::bit_width(woundSides_ - 1);
    woundMagic_ = std::uint32_t(((std::uint64_t(1) << woundShift_) + woundSides_ - 1) / woundSides_);
  }
}

int DrawnChance::woundRoll(std::int32_t woundDie, WoundRollNumber) {
  useWoundDie(woundDie);
  return rollFromDraw(random_.nextRandom(), woundReciprocal_, woundSides_);
}

std::size_t DrawnChance::rollWounds(std::int32_t woundDie, WoundRollNumber, std::span<int> rolls,
                                    std::uint32_t stopAfter) {
  useWoundDie(woundDie);
  // Local copies stay in registers: the rolls written cannot be mistaken for them.
  RandomSource random = random_;
  const std::uint64_t reciprocal = woundReciprocal_;
  const std::uint32_t sides = woundSides_;
  std::size_t made = 0;
  if (sides <= kFifteenBitSides) {
    // Four rolls at a time, side by side; a run that ends at a marked roll takes only the draws
    // up to it.
    const std::uint32_t magic = woundMagic_;
    const int shift = woundShift_;
    while (rolls.size() - made >= 4) {
      const FourLanes draws = random.peekFourRandom();
      const FourLanes four = draws - ((draws * magic) >> shift) * sides + 1u;
      int taken = 4;
      bool marked = false;
      if (stopAfter != 0) {
        for (int lane = 0; lane < 4 && !marked; ++lane) {
          marked = isMarked(int(four[lane]), stopAfter);
          taken = lane + 1;
        }
      }
      for (int lane = 0; lane < 4; ++lane) rolls[made + std::size_t(lane)] = int(four[lane]);
      random.skipRandom(taken);
      made += std::size_t(taken);
      if (marked) {
        random_ = random;
        return made;
      }
    }
  }
  while (made < rolls.size()) {
    int roll = rollFromDraw(random.nextRandom(), reciprocal, sides);
    rolls[made++] = roll;
    if (isMarked(roll, stopAfter)) break;
  }
  random_ = random;
  return made;
}

std::int64_t DrawnChance::openDice(std::int64_t count, std::string_view) { return rollOpenD6s(random_, count); }

}  // namespace skada
