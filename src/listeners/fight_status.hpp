// The whole fight as --status shows it: each combatant's running state as text, or the fight's
// JSON document. The console prints it; the module hands the same bytes to JavaScript.
#pragma once

#include "console/output.hpp"
#include "fight/fight_store.hpp"

namespace skada {

// Writes as it reads: where a read fails, what came before it is written and its status returned.
StoreStatus writeFightStatus(FightStore& store, bool json, Output& out);

}  // namespace skada
