// The game's random generator: a 32-bit linear congruential generator that yields 15 bits a draw.
// One generator serves a whole hit; its draws, in the game's order, fix every result of a seed.
#pragma once

#include <array>
#include <cstdint>

namespace skada {

// Four draws side by side, as the lanes of one 16-byte vector register.
typedef std::uint32_t FourLanes __attribute__((vector_size(16)));

class RandomSource {
 public:
  // Sets the state to all 32 bits of `seed`.
  void seedRandom(std::uint32_t seed) { state_ = seed; }
  // The state now: the seed that draws from here on as this generator will.
  std::uint32_t state() const { return state_; }
  // Advances the state; returns bits 16 to 30 of the new state (0 to 32767).
  int nextRandom() {
    state_ = step(state_, kMultiplier, kIncrement);
    return draw(state_);
  }
  // The next four draws, exactly as four calls of nextRandom. Each of the four states comes
  // straight from the current one, so a long run of dice need not wait on every step.
  std::array<int, 4> nextFourRandom() {
    const std::uint32_t s = state_;
    state_ = step(s, kJumps[3].multiplier, kJumps[3].increment);
    return {draw(step(s, kJumps[0].multiplier, kJumps[0].increment)),
            draw(step(s, kJumps[1].multiplier, kJumps[1].increment)),
            draw(step(s, kJumps[2].multiplier, kJumps[2].increment)), draw(state_)};
  }

  // The next eight draws, exactly as eight calls of nextRandom: the first four in `first`, lane k
  // the (k + 1)-th, the other four in `second`.
  void nextEightRandom(FourLanes& first, FourLanes& second) {
    static constexpr FourLanes kFirstMultipliers = {kJumps[0].multiplier, kJumps[1].multiplier, kJumps[2].multiplier,
                                                    kJumps[3].multiplier};
    static constexpr FourLanes kFirstIncrements = {kJumps[0].increment, kJumps[1].increment, kJumps[2].increment,
                                                   kJumps[3].increment};
    static constexpr FourLanes kSecondMultipliers = {kJumps[4].multiplier, kJumps[5].multiplier,
                                                     kJumps[6].multiplier, kJumps[7].multiplier};
    static constexpr FourLanes kSecondIncrements = {kJumps[4].increment, kJumps[5].increment, kJumps[6].increment,
                                                    kJumps[7].increment};
    const FourLanes firstStates = state_ * kFirstMultipliers + kFirstIncrements;
    const FourLanes secondStates = state_ * kSecondMultipliers + kSecondIncrements;
    state_ = secondStates[3];
    first = (firstStates >> 16) & 32767u;
    second = (secondStates >> 16) & 32767u;
  }

 private:
  static constexpr std::uint32_t kMultiplier = 1103515245u;
  static constexpr std::uint32_t kIncrement = 12345u;

  static constexpr std::uint32_t step(std::uint32_t state, std::uint32_t multiplier, std::uint32_t increment) {
    return state * multiplier + increment;
  }
  static constexpr int draw(std::uint32_t state) { return static_cast<int>((state >> 16) & 32767u); }

  // k + 1 steps at once: state * multiplier + increment, for k = 0 to 7.
  struct Jump {
    std::uint32_t multiplier;
    std::uint32_t increment;
  };
  static constexpr std::array<Jump, 8> kJumps = [] {
    std::array<Jump, 8> jumps{};
    Jump jump{kMultiplier, kIncrement};
    for (Jump& j : jumps) {
      j = jump;
      jump = {jump.multiplier * kMultiplier, jump.increment * kMultiplier + kIncrement};
    }
    return jumps;
  }();

  std::uint32_t state_ = 1;
};

}  // namespace skada
