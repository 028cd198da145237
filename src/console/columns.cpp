#include "console/columns.hpp"

#include <cstdint>

namespace skada {

namespace {

// One character of UTF-8 at `at`: its length in bytes and its code point (a byte that does not
// begin a well-formed character stands alone).
struct Character {
  std::size_t length = 1;
  std::uint32_t point = 0;
};

Character characterAt(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (length <= 1 || at + length > text.size()) return {1, c};
  std::uint32_t point = c & (0x7f >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next >> 6) != 2) return {1, c};
    point = point << 6 | (next & 0x3f);
  }
  return {length, point};
}

struct Range {
  std::uint32_t first;
  std::uint32_t last;
};

// Marks that join the character before them, and spaces of no width.
constexpr Range kNoWidth[] = {{0x0300, 0x036f}, {0x0483, 0x0489}, {0x0591, 0x05bd}, {0x0610, 0x061a},
                              {0x064b, 0x065f}, {0x1ab0, 0x1aff}, {0x1dc0, 0x1dff}, {0x200b, 0x200f},
                              {0x202a, 0x202e}, {0x2060, 0x2064}, {0x20d0, 0x20ff}, {0xfe00, 0xfe0f},
                              {0xfe20, 0xfe2f}, {0xfeff, 0xfeff}, {0xe0100, 0xe01ef}};
// East Asian wide and full-width characters, and the pictographs terminals draw two columns wide.
constexpr Range kDoubleWidth[] = {{0x1100, 0x115f},   {0x2e80, 0x303e},   {0x3041, 0x33ff},  {0x3400, 0x4dbf},
                                  {0x4e00, 0x9fff},   {0xa000, 0xa4cf},   {0xac00, 0xd7a3},  {0xf900, 0xfaff},
                                  {0xfe30, 0xfe4f},   {0xff00, 0xff60},   {0xffe0, 0xffe6},  {0x1f300, 0x1f64f},
                                  {0x1f900, 0x1f9ff}, {0x20000, 0x2fffd}, {0x30000, 0x3fffd}};

bool within(std::uint32_t point, const auto& ranges) {
  for (const Range& range : ranges) {
    if (point >= range.first && point <= range.last) return true;
  }
  return false;
}

std::size_t columnsOf(std::uint32_t point) {
  if (within(point, kNoWidth)) return 0;
  return within(point, kDoubleWidth) ? 2 : 1;
}

}  // namespace

std::size_t terminalColumns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Character c = characterAt(text, at);
    columns += columnsOf(c.point);
    at += c.length;
  }
  return columns;
}

std::string cutToColumns(std::string_view text, std::size_t width) {
  if (terminalColumns(text) <= width) return std::string(text);
  constexpr std::string_view kEllipsis = "…";
  std::string cut;
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Character c = characterAt(text, at);
    if (columns + columnsOf(c.point) + 1 > width) break;
    columns += columnsOf(c.point);
    cut.append(text.substr(at, c.length));
    at += c.length;
  }
  return width == 0 ? cut : cut + std::string(kEllipsis);
}

std::string padToColumns(std::string_view text, std::size_t width, bool right) {
  const std::size_t columns = terminalColumns(text);
  const std::string fill(columns < width ? width - columns : 0, ' ');
  return right ? fill + std::string(text) : std::string(text) + fill;
}

namespace {

// One line folded: words go on while they fit, a word wider than a line is cut between
// characters.
void foldLine(std::string_view line, std::size_t width, std::size_t indent, std::string& into) {
  if (indent >= width) indent = 0;
  std::size_t used = 0;  // columns on the line being filled
  bool fresh = true;     // nothing but the indent on it yet
  auto newLine = [&] {
    into += "\n" + std::string(indent, ' ');
    used = indent;
    fresh = true;
  };
  std::size_t at = 0;
  // Leading spaces belong to the first line as they are.
  while (at < line.size() && line[at] == ' ') {
    into += ' ';
    ++used;
    ++at;
  }
  while (at < line.size()) {
    std::size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    std::string_view word = line.substr(at, end - at);
    const std::size_t columns = terminalColumns(word);
    const std::size_t gap = fresh ? 0 : 1;
    if (used + gap + columns > width && !fresh) newLine();
    if (!fresh) into += ' ', ++used;
    while (used + terminalColumns(word) > width) {  // a word wider than the line itself
      std::size_t taken = 0;
      std::size_t wide = 0;
      while (taken < word.size()) {
        const Character c = characterAt(word, taken);
        if (used + wide + columnsOf(c.point) > width) break;
        wide += columnsOf(c.point);
        taken += c.length;
      }
      if (taken == 0) break;  // not even one character fits: let it stand
      into.append(word.substr(0, taken));
      word.remove_prefix(taken);
      newLine();
    }
    into.append(word);
    used += terminalColumns(word);
    fresh = word.empty() && fresh;
    at = end + 1;
    if (end == line.size()) break;
  }
}

}  // namespace

std::string foldToColumns(std::string_view text, std::size_t width, std::size_t indent) {
  std::string folded;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (terminalColumns(line) <= width) folded.append(line);
    else foldLine(line, width, indent, folded);
    if (last) break;
    folded += '\n';
    at = end + 1;
  }
  return folded;
}

}  // namespace skada
