#include "fight/name_key.hpp"

#include <cstdint>

namespace skada {

namespace {

// The lower case of a capital letter of ASCII, Latin-1 or Latin Extended-A; any other code point
// is itself.
std::uint32_t lowered(std::uint32_t point) {
  if (point >= 'A' && point <= 'Z') return point + 0x20;
  if (point >= 0xc0 && point <= 0xde && point != 0xd7) return point + 0x20;  // À to Þ, not ×
  if (point == 0x178) return 0xff;                                           // Ÿ
  // Latin Extended-A: capital and small side by side, the capital first; in two runs the
  // capital is odd, and ĸ, ŉ and ſ have no capital.
  const bool oddCapitals = (point >= 0x139 && point <= 0x148) || (point >= 0x179 && point <= 0x17e);
  if (point >= 0x100 && point <= 0x17f && point != 0x130 && point != 0x131 && point != 0x138 && point != 0x149 &&
      point != 0x17f) {
    if (oddCapitals ? point % 2 == 1 : point % 2 == 0) return point + 1;
  }
  return point;
}

void appendUtf8(std::string& into, std::uint32_t point) {
  if (point < 0x80) {
    into += char(point);
  } else {
    into += char(0xc0 | (point >> 6));  // only Latin letters change: two bytes each
    into += char(0x80 | (point & 0x3f));
  }
}

}  // namespace

std::string nameKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    const auto c = static_cast<unsigned char>(name[at]);
    if (c < 0x80) {
      key += char(lowered(c));
      ++at;
      continue;
    }
    // A two-byte character may be a capital of the fold; anything else is copied as it is.
    if ((c >> 5) == 6 && at + 1 < name.size() && (static_cast<unsigned char>(name[at + 1]) >> 6) == 2) {
      const std::uint32_t point = (c & 0x1fu) << 6 | (static_cast<unsigned char>(name[at + 1]) & 0x3fu);
      if (point >= 0x80) {
        appendUtf8(key, lowered(point));
        at += 2;
        continue;
      }
    }
    key += name[at];
    ++at;
  }
  return key;
}

}  // namespace skada
