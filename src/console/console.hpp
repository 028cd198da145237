// The console as the dialogue and the report see it: answers in, text out, and the screen
// clearing, which is an escape sequence on a terminal, nothing on a pipe, a marker in tests.
#pragma once

#include <string_view>

#include "console/input.hpp"
#include "console/output.hpp"

namespace skada {

struct Console {
  Input& in;
  Output& out;
  std::string_view clearSequence;

  void clearScreen() { out.text(clearSequence); }
};

}  // namespace skada
