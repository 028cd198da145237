// The chance elements drawn from the game's generator, in the game's draw order.
#pragma once

#include <cstdint>

#include "rules/chance.hpp"
#include "rules/random_source.hpp"

namespace skada {

class DrawnChance final : public Chance {
 public:
  explicit DrawnChance(RandomSource& random) : random_(random) {}

  void beginLocation() override;
  int areaDraw() override { return area_; }
  int subAreaDraw() override { return subArea_; }
  int woundRoll(std::int32_t woundDie, WoundRollNumber which) override;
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
};

}  // namespace skada
