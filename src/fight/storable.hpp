// Whether a hit or a combatant is one the fight can keep: every text a stored text
// (stored_text.hpp), a name a name, and every number within the range a reader takes back
// (stored_ranges.hpp). A store saves nothing else, so that what it writes it reads back.
#pragma once

#include "fight/fight_store.hpp"

namespace skada {

bool storableHit(const NewHit& hit);
bool storableCombatant(const Combatant& combatant);

}  // namespace skada
