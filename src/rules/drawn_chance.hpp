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
  // Inline, for the resolver calls it directly on a long run of rolls.
  int woundRoll(std::int32_t woundDie, WoundRollNumber) override {
    if (woundDie != woundDie_) useWoundDie(woundDie);
    // The fraction part of draw / sides, scaled back up by sides, is the exact remainder for every
    // 32-bit draw and die, and needs no division. Its high 64 bits are taken from two 32-bit
    // halves: WebAssembly has no 64 x 64 -> 128-bit multiply, and a call for one cost the module's
    // simulated hit a twentieth. Neither sum below can wrap: (2^32 - 1)^2 + 2^32 < 2^64.
    const std::uint64_t fraction = woundReciprocal_ * std::uint32_t(random_.nextRandom());
    const std::uint64_t low = (fraction & 0xFFFFFFFFu) * woundSides_;
    const std::uint64_t high = (fraction >> 32) * woundSides_ + (low >> 32);
    return static_cast<int>(high >> 32) + 1;
  }
  int organDraw() override { return random_.nextRandom() % 10; }
  std::int64_t openDice(std::int64_t count, std::string_view purpose) override;

 private:
  // A hit rolls the same die again and again: its reciprocal is worked out once.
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
