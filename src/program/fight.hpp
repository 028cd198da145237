// A fight: named combatants struck hit after hit, each hit kept in a SQLite file with its record,
// and each combatant's running state shown after every hit; also the state and an undo without
// the loop.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "program/command_line.hpp"

namespace skada {

inline constexpr int kExitNotAFight = 3;
inline constexpr int kExitNewerFight = 4;
inline constexpr int kExitCannotWrite = 5;
inline constexpr int kExitNotSaved = 6;
inline constexpr int kExitNothingToUndo = 7;
inline constexpr int kExitDamagedFight = 8;
inline constexpr int kExitNoFight = 9;  // --status or --undo of a file that does not exist

// The whole command line of a run that names --fight, or --status, --undo or --new-fight (the
// default fight).
int runFight(std::span<const std::string_view> arguments, ProgramStreams streams, std::uint32_t clockSeed);

}  // namespace skada
