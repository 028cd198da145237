// The fight's part of the command line, as parsed with every other option (command_line_options):
// what a fight's run shows of it.
#pragma once

#include <string>

#include "program/command_line_options.hpp"

namespace skada {

// The options of a fight's run: the command line as parsed, the default fight's file filled in.
using FightOptions = CommandLine;

// The command that shows the whole state of this fight.
std::string statusCommand(const FightOptions& options);

}  // namespace skada
