// A WideInt as decimal text and back: the one conversion of the report, the records, the fight's
// screens and the fight's file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "numbers/wide_int.hpp"

namespace skada {

// The longest decimal text of a WideInt: 39 digits and a minus sign.
inline constexpr std::size_t kLongestDecimal = 40;

// Writes `value` in plain decimal (a minus sign when negative, no padding) so that it ends just
// before `end`, and returns where it begins. kLongestDecimal bytes before `end` are enough.
constexpr char* decimalEndingAt(char* end, WideInt value) {
  // The digits come from the magnitude as unsigned, so the most negative value needs no care.
  WideUnsigned magnitude = value < 0 ? WideUnsigned(0) - WideUnsigned(value) : WideUnsigned(value);
  char* start = end;
  // Wide division is a library call; digits past the 64-bit range are rare, so the rest of the
  // number goes by 64-bit division.
  while (magnitude > ~std::uint64_t(0)) {
    *--start = char('0' + int(magnitude % 10));
    magnitude /= 10;
  }
  std::uint64_t narrow = std::uint64_t(magnitude);
  do {
    *--start = char('0' + int(narrow % 10));
    narrow /= 10;
  } while (narrow != 0);
  if (value < 0) *--start = '-';
  return start;
}

inline std::string decimalText(WideInt value) {
  char digits[kLongestDecimal];
  char* const end = digits + sizeof digits;
  return std::string(decimalEndingAt(end, value), end);
}

// The value of `text` when it is an optional '-' and at least one decimal digit, nothing else,
// of a magnitude at most `most` (0 or more); nothing otherwise. Leading zeros are digits too.
constexpr std::optional<WideInt> decimalWithin(std::string_view text, WideInt most) {
  const bool negative = !text.empty() && text[0] == '-';
  if (text.size() <= std::size_t(negative)) return std::nullopt;
  WideInt value = 0;
  for (std::size_t at = negative ? 1 : 0; at < text.size(); ++at) {
    const int digit = text[at] - '0';
    if (digit < 0 || digit > 9 || value > (most - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace skada
