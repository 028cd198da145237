// The fight's combatants as tables within 80 columns: with what their hits left (the list the
// game master picks from), and with their strength, toughness and stored armour (to change or
// remove one). A long name is cut with "…"; every figure stands whole.
#pragma once

#include <string>
#include <vector>

#include "fight/fight_store.hpp"

namespace skada {

// Number, name, hits, Trauma, Smärta, Blödningstakt, broken bones, severed parts; or
// "Inga stridande än." Each line ends with a line break.
std::string combatantTable(const std::vector<CombatantSummary>& list);
// Number, name, strength, toughness and the absorption stored for each body area.
std::string defenderTable(const std::vector<CombatantSummary>& list);

}  // namespace skada
