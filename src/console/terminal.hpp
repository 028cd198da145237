// The one place that knows which system the program runs on: terminal detection, the byte
// streams of the real console, the escape sequence that clears the screen, and the Windows
// console set-up that makes the Swedish letters and the clearing work there.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/input.hpp"
#include "console/output.hpp"

namespace skada {

// Blanks the whole screen and puts the cursor at the top left.
inline constexpr std::string_view kClearScreenSequence = "\x1b[2J\x1b[H";
// Back to the start of the line and blank it, for a line rewritten in place.
inline constexpr std::string_view kWipeLineSequence = "\r\x1b[K";

bool standardOutputIsTerminal();
bool standardErrorIsTerminal();

// For as long as it lives, on Windows: UTF-8 output and escape-sequence processing on the
// console of standard output and of standard error (the progress line of a simulation goes
// there); at its end, and on Ctrl-C, the code page and both modes are put back as they were.
// Elsewhere nothing.
class ConsoleSession {
 public:
  ConsoleSession();
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;
};

class StandardInput final : public ByteSource {
 public:
  std::size_t read(char* buffer, std::size_t capacity) override;
  void catchInterruptions() override;
  int interruption() const override;
};

class StandardOutput final : public ByteSink {
 public:
  void write(const char* bytes, std::size_t size) override;
};

class StandardError final : public ByteSink {
 public:
  void write(const char* bytes, std::size_t size) override;
};

}  // namespace skada
