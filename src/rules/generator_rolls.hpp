// The chance elements of a hit drawn straight from the game's generator: the one place of the
// wound roll's arithmetic. The generator's chance source makes its rolls here, and the wound
// resolver, handed these by the source (Chance::generatorRolls), makes a long run of wound
// rolls inline, without the seam's call for each.
#pragma once

#include <cstdint>
#include <string_view>

#include "rules/chance.hpp"
#include "rules/open_die.hpp"
#include "rules/random_source.hpp"

namespace skada {

class GeneratorRolls {
 public:
  explicit GeneratorRolls(RandomSource& random) : random_(random) {}

  RandomSource& random() { return random_; }

  // A wound roll, 1 to |woundDie|, from one draw.
  int woundRoll(std::int32_t woundDie, WoundRollNumber) {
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
  int organDraw() { return random_.nextRandom() % 10; }
  std::int64_t openDice(std::int64_t count, std::string_view) { return rollOpenD6s(random_, count); }
  // The generator never runs dry.
  static constexpr bool stopped() { return false; }

 private:
  // A hit rolls the same die again and again: its reciprocal is worked out once.
  void useWoundDie(std::int32_t woundDie) {
    woundDie_ = woundDie;
    // The remainder takes the sign of the draw, which is never negative, so a negative die d
    // still rolls 1 to -d: the remainder is that of the draw by |d|.
    woundSides_ = woundDie < 0 ? 0u - std::uint32_t(woundDie) : std::uint32_t(woundDie);
    woundReciprocal_ = ~std::uint64_t(0) / woundSides_ + 1;  // wraps to 0 for one side: remainder 0
  }

  RandomSource& random_;
  // The die of the last wound roll, its number of sides and their reciprocal 2^64 / sides
  // (rounded up), which turns the remainder into a multiply.
  std::int32_t woundDie_ = 0;
  std::uint32_t woundSides_ = 0;
  std::uint64_t woundReciprocal_ = 0;
};

}  // namespace skada
