// The chance elements drawn from the game's generator, in the game's draw order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "dice/chance.hpp"
#include "dice/random_source.hpp"

namespace skada {

class DrawnChance final : public Chance {
 public:
  // Dice up to this many sides roll four at a time: the draws have 15 bits.
  static constexpr std::uint32_t kFifteenBitSides = 32768;

  explicit DrawnChance(RandomSource& random) : random_(random) {}

  void beginLocation() override;
  int areaDraw() override { return area_; }
  int subAreaDraw() override { return subArea_; }
  int woundRoll(std::int32_t woundDie, WoundRollNumber which) override;
  std::size_t rollWounds(std::int32_t woundDie, WoundRollNumber first, std::span<int> rolls,
                         std::uint32_t stopAfter) override;
  int organDraw() override { return random_.nextRandom() % 10; }
  std::int64_t openDice(std::int64_t count, std::string_view purpose) override;

 private:
  void useWoundDie(std::int32_t woundDie);

  RandomSource& random_;
  int area_ = 0;
  int subArea_ = 0;
  // The die of the last wound roll, its number of sides and their reciprocal 2^64 / sides
  // (rounded up), which turns the remainder into a multiply.
  std::int32_t woundDie_ = 0;
  std::uint32_t woundSides_ = 0;
  std::uint64_t woundReciprocal_ = 0;
  // For a die of at most 32768 sides, the quotient of a draw (below 2^15) by the sides is
  // (draw * woundMagic_) >> woundShift_, exactly, with every product below 2^32.
  std::uint32_t woundMagic_ = 0;
  int woundShift_ = 0;
};

}  // namespace skada
