// A combatant's running state as one object of the fight's JSON document (--status --json).
#pragma once

#include <string>

#include "fight/fight_store.hpp"
#include "listeners/json_writer.hpp"

namespace skada {

void stateJson(JsonWriter& json, const std::string& name, const RunningState& state);

}  // namespace skada
