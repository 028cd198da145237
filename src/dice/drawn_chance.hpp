// The chance elements drawn from the game's generator, in the game's draw order.
#pragma once

#include "dice/chance.hpp"
#include "dice/random_source.hpp"

namespace skada {

class DrawnChance final : public Chance {
 public:
  explicit DrawnChance(RandomSource& random) : random_(random) {}

  void beginLocation() override;
  int areaDraw() override { return area_; }
  int subAreaDraw() override { return subArea_; }
  int woundRoll(std::int32_t woundDie) override;
  int organDraw() override { return random_.nextRandom() % 10; }
  std::int64_t openDice(std::int64_t count, std::string_view purpose) override;

 private:
  RandomSource& random_;
  int area_ = 0;
  int subArea_ = 0;
};

}  // namespace skada
