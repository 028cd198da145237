// The chance elements drawn from the game's generator, in the game's draw order.
#pragma once

#include <cstdint>

#include "rules/chance.hpp"
#include "rules/generator_rolls.hpp"
#include "rules/random_source.hpp"

namespace skada {

class DrawnChance final : public Chance {
 public:
  explicit DrawnChance(RandomSource& random) : rolls_(random) { rollsFrom(rolls_); }
  DrawnChance(const DrawnChance&) = delete;  // its rolls are its own
  DrawnChance& operator=(const DrawnChance&) = delete;

  void beginLocation() override;
  int areaDraw() override { return area_; }
  int subAreaDraw() override { return subArea_; }
  int woundRoll(std::int32_t woundDie, WoundRollNumber which) override { return rolls_.woundRoll(woundDie, which); }
  int organDraw() override { return rolls_.organDraw(); }
  std::int64_t openDice(std::int64_t count, std::string_view purpose) override {
    return rolls_.openDice(count, purpose);
  }

 private:
  GeneratorRolls rolls_;
  int area_ = 0;
  int subArea_ = 0;
};

}  // namespace skada
