/*
 * Takes one hit from questions to a record ready to save: the combatant's stored values go in as
 * the known defender, askAndDrawHit() fills the hit, and resolveFightHit() reports it while
 * filling `saved`. Storing it is left to the caller.
 */
#include "program/fight_strike.hpp"

#include <optional>

#include "dialogue/hit_questions.hpp"
#include "listeners/console_hit_report.hpp"
#include "listeners/fight_hit.hpp"

namespace skada {

bool strikeHit(Dialogue& dialogue, Chance& chance, RandomSource* random, const Combatant& c, NewHit& saved) {
  Console& console = dialogue.console();
  KnownDefender known{.strength = c.strength, .toughness = c.toughness, .absorption = c.absorption};
  // Read before askAndDrawHit() draws, so that the seed is the state from which this hit began.
  const std::optional<std::uint32_t> seed = random != nullptr ? std::optional(random->state()) : std::nullopt;
  LocatedHit hit;
  if (!askAndDrawHit(dialogue, chance, hit, known)) return false;
  ConsoleHitReport report(console.out);
  return resolveFightHit(chance, hit, c.id, seed, report, saved);
}

}  // namespace skada
