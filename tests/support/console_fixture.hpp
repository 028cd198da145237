// A console for tests: typed answers from a string, output into a string, and a visible marker
// wherever the screen is cleared.
#pragma once

#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/input.hpp"
#include "console/output.hpp"

namespace skada::testing {

inline constexpr std::string_view kClear = "<CLS>";

class TestConsole {
 public:
  explicit TestConsole(std::string_view answers) : source_(answers), in_(source_), out_(sink_) {}

  Console& console() { return console_; }
  // Everything written so far.
  const std::string& text() {
    out_.flush();
    return sink_.text;
  }

 private:
  StringSource source_;
  StringSink sink_;
  Input in_;
  Output out_;
  Console console_{in_, out_, kClear};
};

}  // namespace skada::testing
