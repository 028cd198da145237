/*
 * Checks text byte by byte and answers with a notice for the screen, or an empty view if there is
 * nothing to refuse. nameRefusal() adds the rules for new names to those of textRefusal(), which
 * stands alone for text that need not be a name. The notices are string literals, so the views
 * stay valid.
 */
#include "program/fight_names.hpp"

#include <cstdint>

namespace skada {

std::string_view textRefusal(std::string_view name) {
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f) return "Namnet får inte innehålla styrtecken.\n";
    // UTF-8: a lead byte and as many continuation bytes as it says, shortest form, no surrogates.
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Length 0 means a byte that cannot lead, such as a stray continuation byte; the second test
    // keeps the loop below inside a text cut off mid-character.
    if (length == 0 || i + length > name.size()) return "Namnet är inte giltig UTF-8.\n";
    // The shift leaves the lead byte's own bits: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. For C3
    // B6, 3 comes from the lead, and 3 << 6 | 0x36 gives 0xf6, "ö".
    std::uint32_t point = length == 1 ? c : c & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(name[i + k]);
      if ((next >> 6) != 2) return "Namnet är inte giltig UTF-8.\n";
      point = point << 6 | (next & 0x3f);
    }
    // The least code point that needs each length. C0 AF decodes to 0x2f, below 0x80, and is
    // refused as overlong.
    constexpr std::uint32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kShortest[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
      return "Namnet är inte giltig UTF-8.\n";
    }
    if (point >= 0x80 && point < 0xa0) return "Namnet får inte innehålla styrtecken.\n";
    i += length;
  }
  return {};
}

std::string_view nameRefusal(std::string_view name) {
  // Must come before the digit test, which an empty name would also meet.
  if (name.empty()) return "Skriv ett namn.\n";
  // Bytes, not letters: 32 "ö" fill the limit.
  if (name.size() > kLongestName) return "Namnet är för långt: högst 64 byte.\n";
  if (const std::string_view notice = textRefusal(name); !notice.empty()) return notice;
  if (name.find_first_not_of("0123456789") == std::string_view::npos) {
    return "Ett namn av bara siffror går inte: skriv ett nummer från listan eller ett namn.\n";
  }
  return {};
}

}  // namespace skada
