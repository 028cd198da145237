// One hit on a combatant of the fight: asked, resolved, reported on the screen, and made into
// what the fight keeps of it (its record, tally, bones, severed parts and wound texts).
#pragma once

#include "dialogue/dialogue.hpp"
#include "fight/fight_store.hpp"
#include "rules/chance.hpp"
#include "rules/random_source.hpp"

namespace skada {

// The hit on `c` into `hit`, its report on the console; `random` (none with own dice) gives the
// seed the hit is kept with. False where the input ended (or the own dice stopped) before its end.
bool strikeHit(Dialogue& dialogue, Chance& chance, RandomSource* random, const Combatant& c, NewHit& hit);

}  // namespace skada
