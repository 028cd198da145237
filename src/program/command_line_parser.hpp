// Reading a command line through the table of options: every mode's options in one pass.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "program/command_line_options.hpp"

namespace skada {

struct ParsedCommandLine {
  CommandLine line;
  std::string problem;  // what is wrong with the line, told after "skada: "; empty where nothing is
};

// A line that names an option of the fight anywhere (even where another option would take it
// as its value) is a fight's, and is read and worded as one; any other is a consultation's.
// The first fault ends the reading; --help and --version end it too, unread past them.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments);

}  // namespace skada
