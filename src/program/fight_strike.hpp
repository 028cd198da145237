// One hit on a combatant of the fight at the console: asked, resolved, reported on the screen,
// and saved by the fight's use case.
#pragma once

#include "dialogue/dialogue.hpp"
#include "dialogue/manual_dice.hpp"
#include "fight/fight_store.hpp"
#include "rules/chosen_dice.hpp"
#include "rules/random_source.hpp"
#include "session/fight_session.hpp"

namespace skada {

using ConsoleDice = ChosenDice<ManualChance>;

// The hit on `c` as hit `number`, its report on the console; `random` is the generator the dice
// draw from, whose state the hit is kept with. Ended where the input ended (or the own dice
// stopped) before its end.
Outcome strikeHit(Dialogue& dialogue, FightSession& fight, ConsoleDice& dice, const RandomSource& random,
                  const Combatant& c, NewHit& saved, std::int64_t& number);

}  // namespace skada
