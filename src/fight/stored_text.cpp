/*
 * Checks texts in three steps of growing strictness, each built on the one before. The byte check
 * decodes UTF-8 by hand and refuses control characters; the name check adds a length limit and
 * refuses names of digits alone; the check for a new name first brings it into NFC, then looks at
 * each character for one that shows nothing. Each returns the first fault it meets.
 */
#include "fight/stored_text.hpp"

#include <utf8proc.h>

#include <cstdint>
#include <string>

#include "fight/name_key.hpp"

namespace skada {

TextFault textFault(std::string_view text) {
  if (text.empty()) return TextFault::empty;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return TextFault::controlCharacter;
    // UTF-8: a lead byte and as many continuation bytes as it says, shortest form, no surrogates.
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A length of 0 marks a byte that cannot lead a character. The bound is tested here so that
    // the loop below never reads past the end.
    if (length == 0 || i + length > text.size()) return TextFault::notUtf8;
    // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. For "Å",
    // bytes C3 85, this gives 3, and the next byte makes it 3 << 6 | 5 = 0xC5.
    std::uint32_t point = length == 1 ? c : c & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 2) return TextFault::notUtf8;
      point = point << 6 | (next & 0x3f);
    }
    constexpr std::uint32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // A character written longer than needed is caught here: C0 80 decodes to 0, below the 0x80
    // that two bytes must reach.
    if (point < kShortest[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
      return TextFault::notUtf8;
    }
    // These take two bytes in UTF-8, so the test on the lead byte above cannot see them.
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

namespace {

bool shows(utf8proc_int32_t point) {
  const utf8proc_property_t* property = utf8proc_get_property(point);
  const auto category = utf8proc_category_t(property->category);
  if (property->ignorable || category == UTF8PROC_CATEGORY_CF || category == UTF8PROC_CATEGORY_ZL ||
      category == UTF8PROC_CATEGORY_ZP) {
    return false;
  }
  const bool mark =
      category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
  // A combining mark may have no width of its own but shows on the letter before it, so it passes
  // whatever its width.
  return mark || utf8proc_charwidth(point) > 0;
}

}  // namespace

TextFault newNameFault(std::string_view name) {
  if (const TextFault fault = textFault(name); fault != TextFault::none) return fault;
  // NFC makes a text at most three times shorter (three Hangul letters into one syllable).
  if (name.size() > 4 * kLongestName) return TextFault::tooLong;
  const std::string kept = normalName(name);
  // The limit applies to the name as kept, since composing may bring a longer typed text within 64
  // bytes.
  if (const TextFault fault = nameFault(kept); fault != TextFault::none) return fault;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(kept.data());
  for (std::size_t at = 0; at < kept.size();) {
    utf8proc_int32_t point = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(bytes + at, utf8proc_ssize_t(kept.size() - at), &point);
    if (length <= 0) return TextFault::notUtf8;
    if (!shows(point)) return TextFault::invisibleCharacter;
    at += std::size_t(length);
  }
  return TextFault::none;
}

}  // namespace skada
