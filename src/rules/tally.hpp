// The wound tally of one hit and the figures the reduced damage gives every damage type.
#pragma once

#include <cstdint>

#include "numbers/wide_int.hpp"

namespace skada {

// Trauma, Smärta and Blödningstakt added up over one hit. Wide, so no total can wrap however
// many wound rolls an absurd damage brings.
struct WoundTally {
  WideInt trauma = 0;
  WideInt pain = 0;
  WideInt bleedRate = 0;
};

// U: the unit every wound amount is counted in. Division truncates toward zero.
constexpr std::int64_t woundUnit(std::int64_t reducedDamage) { return reducedDamage / 10 + 1; }
// How many wound rolls the hit makes on its wound table (none when 0 or below).
constexpr std::int64_t woundRolls(std::int64_t reducedDamage) { return reducedDamage / 10; }

}  // namespace skada
