// The fight mode: named combatants struck hit after hit, each hit kept in a SQLite file with its
// record, and each combatant's running state shown after every hit; also the state and an undo
// without the loop.
#pragma once

#include <cstdint>

#include "program/command_line.hpp"
#include "program/command_line_options.hpp"
#include "program/fight_refusals.hpp"  // its exit statuses

namespace skada {

// A run whose command line names --fight, or --status, --undo or --new-fight (the default
// fight), with its options as parsed. Cold, so that the compiler keeps it and what only it calls
// (the store, its checks, the screens) apart from the code of one consultation: laid out among
// that code, the fight's pages were read in with it, and one hit took more memory.
[[gnu::cold]] int runFight(CommandLine options, ProgramStreams streams, std::uint32_t clockSeed);

}  // namespace skada
