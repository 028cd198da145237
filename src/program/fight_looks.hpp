// The fight without its loop: its state (--status, as text or JSON) and an undo by name (--undo).
#pragma once

#include "fight/fight_store.hpp"
#include "program/command_line.hpp"
#include "program/fight_options.hpp"

namespace skada {

int showStatus(const FightOptions& options, ProgramStreams streams);
// Undoes the last hit on the combatant `options.undo` names, in whatever case.
int undoNamed(const FightOptions& options, ProgramStreams streams, FightStore& store);

}  // namespace skada
