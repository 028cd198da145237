// A combatant's running state as one object of the fight's JSON document (--status --json).
#pragma once

#include <string>

#include "console/output.hpp"
#include "fight/fight_store.hpp"

namespace skada {

void stateJson(Output& out, const std::string& name, const RunningState& state);

}  // namespace skada
