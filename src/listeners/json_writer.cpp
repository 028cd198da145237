#include "listeners/json_writer.hpp"

#include <cstddef>

namespace skada {

JsonWriter& JsonWriter::whole(WideInt value) {
  beforeValue();
  constexpr WideInt kExact = WideInt(1) << 53;
  const bool exact = value >= -kExact && value <= kExact;
  if (!exact) out_.text("\"");
  out_.number(value);
  if (!exact) out_.text("\"");
  return *this;
}

JsonWriter& JsonWriter::text(std::string_view text) {
  beforeValue();
  out_.text("\"");
  escaped(text);
  out_.text("\"");
  return *this;
}

namespace {

// How many bytes from `at` on make one well-formed UTF-8 character; 0 when they do not, and then
// in `prefix` how many of them begin one (at least the first): the part one U+FFFD stands for.
std::size_t characterAt(std::string_view text, std::size_t at, std::size_t& prefix) {
  const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char least = 0x80, most = 0xBF;  // the range of the byte after the lead
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) least = 0xA0;  // no overlong forms
    if (lead == 0xED) most = 0x9F;   // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) least = 0x90;  // no overlong forms
    if (lead == 0xF4) most = 0x8F;   // nothing beyond U+10FFFF
  }
  prefix = 1;
  if (length == 0) return 0;
  for (std::size_t offset = 1; offset < length; ++offset) {
    if (at + offset >= text.size()) return 0;
    const unsigned char next = byte(offset);
    if (next < least || next > most) return 0;
    least = 0x80, most = 0xBF;
    prefix = offset + 1;
  }
  return length;
}

// What JSON writes for a quote, a backslash and the control bytes that have a short escape;
// nothing for any other byte.
std::string_view shortEscape(unsigned char byte) {
  switch (byte) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    default:
      return {};
  }
}

}  // namespace

void JsonWriter::escaped(std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::size_t plain = 0;  // where the bytes not yet written begin
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte != '"' && byte != '\\' && byte < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = 1;
    std::string_view replacement = shortEscape(byte);
    char control[] = "\\u0000";
    if (byte >= 0x80) {
      std::size_t prefix = 0;
      length = characterAt(text, at, prefix);
      if (length != 0) {
        at += length;
        continue;
      }
      length = prefix;
      replacement = "\xEF\xBF\xBD";
    } else if (replacement.empty()) {
      control[4] = kHex[byte >> 4];
      control[5] = kHex[byte & 0xF];
      replacement = std::string_view(control, 6);
    }
    out_.text(text.substr(plain, at - plain));
    out_.text(replacement);
    at += length;
    plain = at;
  }
  out_.text(text.substr(plain));
}

}  // namespace skada
