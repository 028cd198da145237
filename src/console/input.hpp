// Whole-number answers typed at the console.
// An answer is read the way the game master's console always read numbers: white space and line
// breaks skipped, an optional sign, 0x or 0X for hexadecimal, any other leading 0 for octal, and
// reading stops at the first character that cannot continue the number; the rest stays for the
// next question, so several answers may stand on one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace skada {

// Where typed bytes come from: the real console, or a fixed text in tests.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills at most `capacity` bytes; returns 0 only at the end of input.
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
  // From now on Ctrl-C and SIGTERM end this input, where it is the real console's; elsewhere
  // nothing.
  virtual void catchInterruptions() {}
  // The signal that ended this input (SIGINT or SIGTERM), or 0 where it was not ended so.
  virtual int interruption() const { return 0; }
};

class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string_view text) : text_(text) {}
  std::size_t read(char* buffer, std::size_t capacity) override;

 private:
  std::string_view text_;
};

enum class ReadResult { number, notANumber, endOfInput };
// A line that should hold one number: an empty line, that number, anything else, or no line.
enum class LineNumber { empty, number, notANumber, endOfInput };

class Input {
 public:
  explicit Input(ByteSource& source) : source_(source) {}
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Reads one answer. `notANumber` covers text that is no number at all and numbers outside the
  // signed 32-bit range; what was consumed of it stays consumed.
  ReadResult readNumber(std::int32_t& value);
  // The same for an answer in the signed 64-bit range, such as a total of many dice.
  ReadResult readNumber(std::int64_t& value);
  // Drops the rest of the current line, its line break included.
  void discardLine();
  // Reads one line of text as typed, an empty one too, without the blanks around it and its line
  // break (and a carriage return before it). Where an answer was read from the line before, what
  // is left of that line is the line, unless it is blank. False at the end of input.
  // At most `longest` bytes are kept: a longer line comes back as its first longest + 1 bytes,
  // which tell that it is too long, and the rest of it is read and dropped, so that a line of any
  // length takes no more memory than that.
  bool readLine(std::string& line, std::size_t longest);
  // Reads one line as readLine does and the line's one whole number as readNumber does (64 bits),
  // blanks around it allowed; a line with anything else is `notANumber`, and is read whole. It
  // keeps nothing of the line, so a line of any length takes no memory.
  LineNumber readNumberLine(std::int64_t& value);

 private:
  // Reads an answer of magnitude below `limit`, or of exactly `limit` when negative.
  ReadResult readInRange(std::int64_t& value, std::uint64_t limit);
  int peek();  // the next byte (0 to 255), or -1 at the end of input
  // The first byte of the next line (or -1), past what is left blank of a line an answer was
  // read from.
  int lineStart();
  void advance() { ++next_; }
  // Whether the bytes read so far end a line (or none were read).
  bool atLineStart() const { return (next_ > 0 ? buffer_[next_ - 1] : lastOfBefore_) == '\n'; }

  ByteSource& source_;
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  char lastOfBefore_ = '\n';  // the last byte of the buffer before this one
  char buffer_[4096];
};

}  // namespace skada
