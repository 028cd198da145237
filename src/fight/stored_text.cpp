/*
 * Walks a text one UTF-8 character at a time and returns the first fault it meets; the name rule
 * puts its own length and digit tests around that walk.
 */
#include "fight/stored_text.hpp"

#include <cstdint>

namespace skada {

TextFault textFault(std::string_view text) {
  if (text.empty()) return TextFault::empty;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return TextFault::controlCharacter;
    // UTF-8: a lead byte and as many continuation bytes as it says, shortest form, no surrogates.
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Tested before the inner loop reads on, so a character cut off by the end of the text is
    // never read past it.
    if (length == 0 || i + length > text.size()) return TextFault::notUtf8;
    std::uint32_t point = length == 1 ? c : c & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 2) return TextFault::notUtf8;
      point = point << 6 | (next & 0x3f);
    }
    constexpr std::uint32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes c0 80 decode to 0, below the 0x80 that two bytes must reach, and are refused here.
    if (point < kShortest[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
      return TextFault::notUtf8;
    }
    // C1 controls take two bytes, so the single-byte test above cannot see them.
    if (point >= 0x80 && point < 0xa0) return TextFault::controlCharacter;
    i += length;
  }
  return TextFault::none;
}

TextFault nameFault(std::string_view name) {
  if (name.empty()) return TextFault::empty;
  if (name.size() > kLongestName) return TextFault::tooLong;
  if (const TextFault fault = textFault(name); fault != TextFault::none) return fault;
  if (name.find_first_not_of("0123456789") == std::string_view::npos) return TextFault::onlyDigits;
  return TextFault::none;
}

}  // namespace skada
