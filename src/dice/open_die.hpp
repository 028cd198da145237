// The open-ended six-sided die (OB T6): a six counts nothing and is rolled again as two dice.
#pragma once

#include <cstdint>

#include "dice/random_source.hpp"

namespace skada {

// One open-ended die: 1 to 5 from a single draw, a six becomes two further dice (at least 2).
std::int64_t rollOpenD6(RandomSource& random);

// The total of `count` open-ended dice rolled one after another; 0 when `count` is 0 or less.
// Draws exactly as `count` calls of rollOpenD6 in turn.
std::int64_t rollOpenD6s(RandomSource& random, std::int64_t count);

}  // namespace skada
