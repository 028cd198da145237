// The open-ended six-sided die (OB T6): a six counts nothing and is rolled again as two dice.
#pragma once

#include <cstdint>

#include "rules/random_source.hpp"

namespace skada {

// One open-ended die: 1 to 5 from a single draw, a six becomes two further dice (at least 2).
std::int64_t rollOpenD6(RandomSource& random);

// The faces of four draws (each below 32768) as draw mod 6, 0 standing for the six. The quotient
// by 6 goes through single floats: a draw and its sixth are exact or far from a whole number
// there, so truncating gives the exact quotient, in three vector instructions.
inline FourLanes openDieFaces(FourLanes draws) {
  typedef float FourFloats __attribute__((vector_size(16)));
  typedef std::int32_t FourInts __attribute__((vector_size(16)));
  const FourFloats sixths = __builtin_convertvector(FourInts(draws), FourFloats) * (1.0f / 6.0f);
  const FourLanes quotients = FourLanes(__builtin_convertvector(sixths, FourInts));
  return draws - quotients * 6u;
}

// The total of `count` open-ended dice rolled one after another; 0 when `count` is 0 or less.
// Draws exactly as `count` calls of rollOpenD6 in turn.
std::int64_t rollOpenD6s(RandomSource& random, std::int64_t count);

}  // namespace skada
