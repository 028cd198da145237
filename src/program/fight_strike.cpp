/*
 * Hands one hit to the session's strike, with a callback that asks for and draws the hit.
 */
#include "program/fight_strike.hpp"

#include <optional>

#include "dialogue/hit_questions.hpp"

namespace skada {

Outcome strikeHit(Dialogue& dialogue, FightSession& fight, ConsoleDice& dice, const RandomSource& random,
                  const Combatant& c, NewHit& saved, std::int64_t& number) {
  // Taken before the strike draws anything, so it is the state this hit starts from.
  const std::optional<std::uint32_t> seed = dice.seedKept(random.state());
  HitAskedBy ask([&](LocatedHit& hit, const KnownDefender& known) {
    return askAndDrawHit(dialogue, dice.chance(), hit, known) ? FightOutcome::done : FightOutcome::ended;
  });
  return fight.strike(c, dice.chance(), seed, dialogue.console().out, ask, saved, number);
}

}  // namespace skada
