#include "console/input.hpp"

#include <algorithm>
#include <cstring>

namespace skada {

// Gives 0 once the text is used up, which peek takes as the end of input.
std::size_t StringSource::read(char* buffer, std::size_t capacity) {
  std::size_t size = std::min(capacity, text_.size());
  std::memcpy(buffer, text_.data(), size);
  text_.remove_prefix(size);
  return size;
}

int Input::peek() {
  if (next_ == filled_) {
    // Saves the last byte before the refill overwrites it; with nothing in the buffer there is no
    // such byte to index.
    if (filled_ != 0) lastOfBefore_ = buffer_[filled_ - 1];
    filled_ = source_.read(buffer_, sizeof buffer_);
    next_ = 0;
    if (filled_ == 0) return -1;
  }
  // The cast keeps byte FF at 255, apart from the -1 that means the end.
  return static_cast<unsigned char>(buffer_[next_]);
}

namespace {

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The value of `c` as a digit of `base`, or -1.
int digitValue(int c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  // A digit too large for the base ends the number: "08" reads as octal 0 and leaves the 8 unread.
  return value < base ? value : -1;
}

}  // namespace

ReadResult Input::readNumber(std::int32_t& value) {
  std::int64_t wide = 0;
  ReadResult result = readInRange(wide, std::uint64_t(1) << 31);
  if (result == ReadResult::number) value = std::int32_t(wide);
  return result;
}

ReadResult Input::readNumber(std::int64_t& value) { return readInRange(value, std::uint64_t(1) << 63); }

// Accepts -limit to limit - 1 and leaves `value` alone otherwise. The prefix picks the base: "10"
// is 10, "010" is 8 and "0x10" is 16.
ReadResult Input::readInRange(std::int64_t& value, std::uint64_t limit) {
  int c = peek();
  while (isSpace(c)) {
    advance();
    c = peek();
  }
  if (c == -1) return ReadResult::endOfInput;

  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    advance();
    c = peek();
  }

  int base = 10;
  bool anyDigit = false;
  if (c == '0') {
    advance();
    c = peek();
    if (c == 'x' || c == 'X') {
      base = 16;
      advance();
      c = peek();
    } else {
      base = 8;
      anyDigit = true;  // the leading 0 is itself a digit of the octal number
    }
  }

  // Every digit is consumed even past the range, so an over-long number is read whole. Past the
  // limit the magnitude stops growing, and a step that would wrap saturates instead.
  constexpr std::uint64_t kSaturated = ~std::uint64_t(0);
  std::uint64_t magnitude = 0;
  for (int digit = digitValue(c, base); digit >= 0; digit = digitValue(c, base)) {
    anyDigit = true;
    if (magnitude <= limit) {
      std::uint64_t next = 0;
      if (__builtin_mul_overflow(magnitude, std::uint64_t(base), &next) ||
          __builtin_add_overflow(next, std::uint64_t(digit), &next)) {
        next = kSaturated;
      }
      magnitude = next;
    }
    advance();
    c = peek();
  }

  if (!anyDigit) return ReadResult::notANumber;
  if (magnitude > (negative ? limit : limit - 1)) return ReadResult::notANumber;
  // Negating while unsigned lets the lowest value through: a magnitude of 2^63 becomes -2^63 with
  // no signed overflow.
  value = negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
  return ReadResult::number;
}

void Input::discardLine() {
  for (int c = peek(); c != -1; c = peek()) {
    advance();
    if (c == '\n') return;
  }
}

namespace {

// The blanks around a line's text, which are not of it.
bool blank(int c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

int Input::lineStart() {
  int c = peek();
  if (!atLineStart()) {  // the rest of a line an answer was read from
    while (blank(c)) {
      advance();
      c = peek();
    }
    if (c == '\n') {
      advance();
      c = peek();
    }
  }
  return c;
}

bool Input::readLine(std::string& line, std::size_t longest) {
  line.clear();
  int c = lineStart();
  if (c == -1) return false;
  while (c == ' ' || c == '\t') {
    advance();
    c = peek();
  }
  // Blanks are held back until a byte of text follows them, for those at the end are dropped;
  // past the longest line no more of them are held.
  std::string blanks;
  bool tooLong = false;
  for (; c != -1 && c != '\n'; advance(), c = peek()) {
    if (tooLong) continue;
    if (blank(c)) {
      if (line.size() + blanks.size() <= longest) blanks.push_back(char(c));
      continue;
    }
    line += blanks;
    blanks.clear();
    line.push_back(char(c));
    if (line.size() > longest) {
      line.resize(longest + 1);
      tooLong = true;
    }
  }
  if (c == '\n') advance();
  return true;
}

LineNumber Input::readNumberLine(std::int64_t& value) {
  int c = lineStart();
  if (c == -1) return LineNumber::endOfInput;
  // A vertical tab or form feed is white space before a number but no blank around a line: a
  // line of nothing else is not empty.
  bool spaceOfText = false;
  while (blank(c) || c == '\v' || c == '\f') {
    spaceOfText = spaceOfText || !blank(c);
    advance();
    c = peek();
  }
  if (c == -1 || c == '\n') {
    if (c == '\n') advance();
    return spaceOfText ? LineNumber::notANumber : LineNumber::empty;
  }
  if (readNumber(value) == ReadResult::number) {
    for (c = peek(); blank(c); c = peek()) advance();
    if (c == -1 || c == '\n') {
      if (c == '\n') advance();
      return LineNumber::number;
    }
  }
  discardLine();
  return LineNumber::notANumber;
}

}  // namespace skada
