// What the fight fuzzer lets reach a terminal: UTF-8 without control characters, but the line
// break. Written from the standard's table of well-formed sequences, not from the program's own
// check of the texts it reads, so that the two do not share a mistake.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace skada::fuzzing {

// The well-formed UTF-8 sequences as the Unicode standard tabulates them: a lead byte's range and
// the range of each byte after it.
struct Utf8Row {
  unsigned char leadLeast, leadMost;
  int more;
  unsigned char secondLeast, secondMost;  // the next byte's range; any further bytes are 80 to BF
};
inline constexpr Utf8Row kUtf8Rows[] = {
    {0x00, 0x7f, 0, 0, 0},       {0xc2, 0xdf, 1, 0x80, 0xbf}, {0xe0, 0xe0, 2, 0xa0, 0xbf},
    {0xe1, 0xec, 2, 0x80, 0xbf}, {0xed, 0xed, 2, 0x80, 0x9f}, {0xee, 0xef, 2, 0x80, 0xbf},
    {0xf0, 0xf0, 3, 0x90, 0xbf}, {0xf1, 0xf3, 3, 0x80, 0xbf}, {0xf4, 0xf4, 3, 0x80, 0x8f},
};

// Where a printed text breaks the terminal: a control byte but the line break, DEL, a C1 control
// (C2 80 to C2 9F), or bytes that are not UTF-8. Empty when it is plain.
inline std::string unplain(std::string_view text) {
  auto byte = [&](std::size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0x100u; };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned lead = byte(i);
    if ((lead < 0x20 && lead != '\n') || lead == 0x7f) return "the control byte " + std::to_string(lead);
    if (lead == 0xc2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9f) return "a C1 control character";
    const Utf8Row* row = nullptr;
    for (const Utf8Row& candidate : kUtf8Rows) {
      if (lead >= candidate.leadLeast && lead <= candidate.leadMost) row = &candidate;
    }
    if (row == nullptr) return "bytes that are not UTF-8";
    for (int k = 1; k <= row->more; ++k) {
      const unsigned least = k == 1 ? row->secondLeast : 0x80, most = k == 1 ? row->secondMost : 0xbf;
      if (byte(i + k) < least || byte(i + k) > most) return "bytes that are not UTF-8";
    }
    i += std::size_t(row->more) + 1;
  }
  return {};
}

}  // namespace skada::fuzzing
