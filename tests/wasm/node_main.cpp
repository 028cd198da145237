// skada as WebAssembly under Node: the program on the real standard streams, with no screen
// clearing and no progress line. Node reports every stream as a terminal, so nothing here can
// tell a pipe from a screen; the tests that run this compare it with the native build on pipes.
#include <string_view>
#include <vector>

#include "console/terminal.hpp"
#include "program/command_line.hpp"

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  skada::StandardInput in;
  skada::StandardOutput out;
  skada::StandardError err;
  return skada::runProgram(arguments, {in, out, err, {}, nullptr}, 0);
}
