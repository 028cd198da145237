#include "console/columns.hpp"

#include <cstdint>

#include "console/unicode_columns.hpp"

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

// The columns Unicode's data gives a character (unicode_columns.hpp). Below U+0300 every character
// is one column, as the data says of each one there that prints (the console's tests hold them
// together), so that a consultation's texts, all of them there, are counted without reading its
// tables.
std::size_t columnsOf(std::uint32_t point) {
  if (point < 0x300) return 1;
  return unicodeColumns(point);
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
