// skada: binds the real console and the clock to the program, and nothing else.
#include <cstdint>
#include <ctime>
#include <string_view>
#include <vector>

#include "console/interruptions.hpp"
#include "console/terminal.hpp"
#include "program/command_line.hpp"

int main(int argc, char** argv) {
  const skada::ConsoleSession session;  // the console is put back when main returns
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  skada::StandardInput in;
  skada::StandardOutput out;
  skada::StandardError err;
  std::string_view clear = skada::standardOutputIsTerminal() ? skada::kClearScreenSequence : std::string_view();
  auto clockSeed = static_cast<std::uint32_t>(std::time(nullptr));
  const bool errIsTerminal = skada::standardErrorIsTerminal();
  skada::ByteSink* terminalErr = errIsTerminal ? &err : nullptr;
  std::string_view errClear = errIsTerminal ? skada::kClearScreenSequence : std::string_view();
  const int status = skada::runProgram(arguments, {in, out, err, clear, terminalErr, terminalErr, errClear}, clockSeed);
  skada::endByCaughtInterruption();  // the fight's file is closed by now
  return status;
}
