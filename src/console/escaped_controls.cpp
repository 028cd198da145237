/*
 * Walks the text once from left to right: characterLength decodes and judges what begins at each
 * position, and that character is then copied whole or passed byte by byte to appendEscaped.
 */
#include "console/escaped_controls.hpp"

#include <cstdint>

namespace skada {

namespace {

// The length of the well-formed UTF-8 character at `at` (shortest form, no surrogates, at most
// U+10FFFF), or 0 where none begins; `point` its code point.
std::size_t characterLength(std::string_view text, std::size_t at, std::uint32_t& point) {
  const auto c = static_cast<unsigned char>(text[at]);
  const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The shift leaves just the lead byte's payload bits: 0x1f for two bytes, 0x0f for three, 0x07
  // for four.
  point = length == 1 ? c : c & (0x7f >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next >> 6) != 2) return 0;
    point = point << 6 | (next & 0x3f);
  }
  // Indexed by length: C0 AF decodes to 0x2F, below the 0x80 a two-byte form must reach, so it is
  // refused.
  constexpr std::uint32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kShortest[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return 0;
  return length;
}

void appendEscaped(std::string& shown, unsigned char byte) {
  constexpr std::string_view kNamed = "abtnvfr";  // the escapes of bytes 7 to 13
  if (byte >= 7 && byte <= 13) {
    shown += '\\';
    shown += kNamed[byte - 7];
  } else if (byte == 0x1b) {
    shown += "\\e";
  } else {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    shown += "\\x";
    shown += kDigits[byte >> 4];
    shown += kDigits[byte & 0xf];
  }
}

}  // namespace

std::string escapedControls(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t point = 0;
    const std::size_t length = characterLength(text, at, point);
    // Length 0 decides by itself, since a refused sequence can leave `point` half built.
    const bool control = length == 0 || point < 0x20 || point == 0x7f || (point >= 0x80 && point < 0xa0);
    if (!control) {
      shown.append(text, at, length);
      at += length;
      continue;
    }
    // A malformed start gives up one byte only, so E2 41 42 becomes \xE2 followed by a plain AB.
    const std::size_t bytes = length == 0 ? 1 : length;
    for (std::size_t k = 0; k < bytes; ++k) appendEscaped(shown, static_cast<unsigned char>(text[at + k]));
    at += bytes;
  }
  return shown;
}

}  // namespace skada
