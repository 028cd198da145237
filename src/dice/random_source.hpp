// The game's random generator: a 32-bit linear congruential generator that yields 15 bits a draw.
// One generator serves a whole hit; its draws, in the game's order, fix every result of a seed.
#pragma once

#include <cstdint>

namespace skada {

class RandomSource {
 public:
  // Sets the state to all 32 bits of `seed`.
  void seedRandom(std::uint32_t seed) { state_ = seed; }
  // Advances the state; returns bits 16 to 30 of the new state (0 to 32767).
  int nextRandom() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) & 32767u);
  }

 private:
  std::uint32_t state_ = 1;
};

}  // namespace skada
