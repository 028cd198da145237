// One line that says in words which hit a simulation resolved, so that a saved summary can be
// read later and two summaries compared.
#pragma once

#include "console/output.hpp"
#include "rules/hit_answers.hpp"

namespace skada {

// "Träffen: " and the damage type, the lethal attack (cutting only), the location, the armour,
// the damage or its dice, the wound die, the quick attack and the defender, and a line break.
// Answers outside a menu are told as what they do: a typed sub-area, an absorption, a die.
void describeHit(Output& out, const HitAnswers& answers);

}  // namespace skada
