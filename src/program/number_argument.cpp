/*
 * Reads a whole text as an unsigned 32-bit number with std::from_chars, or gives nothing.
 */
#include "program/number_argument.hpp"

#include <charconv>
#include <system_error>

namespace skada {

std::optional<std::uint32_t> parseNumberArgument(std::string_view text) {
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit, so "12x" yields 12 without an
  // error; the test of `end` refuses it. 4294967296 is refused through `error`.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace skada
