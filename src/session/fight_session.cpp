/*
 * Carries out the operations on a fight against one store and turns each result into an Outcome:
 * how it ended, the store's status and the words to show. Store statuses go through stored, or
 * through storedOn where the combatant may have left the fight meanwhile. Steps that build on an
 * earlier Outcome check done() before they use what it filled in. A strike runs from the questions
 * through the resolved and printed hit to the save, in that order.
 */
#include "session/fight_session.hpp"

#include "console/columns.hpp"
#include "dialogue/fight_questions.hpp"
#include "fight/name_key.hpp"
#include "listeners/console_hit_report.hpp"
#include "listeners/fight_hit.hpp"
#include "listeners/fight_status.hpp"
#include "listeners/fight_texts.hpp"

namespace skada {

// Both strike and questionsFor take the defender's figures from here, so they start from the same
// known values.
KnownDefender knownOf(const Combatant& c) {
  return {.strength = c.strength, .toughness = c.toughness, .absorption = c.absorption};
}

// The words survive only on ok. Any other status drops them, gone included, so storedOn has to
// catch gone before it calls this.
Outcome FightSession::stored(StoreStatus status, std::string words) {
  if (status == StoreStatus::ok) return {.outcome = FightOutcome::done, .store = status, .words = std::move(words)};
  return {.outcome = FightOutcome::store, .store = status, .words = {}};
}

// Where another terminal removed `c` or began a new fight since the screen named it, nothing was
// done, and the words say what (`notDone`).
Outcome FightSession::storedOn(const Combatant& c, StoreStatus status, std::string_view notDone, std::string words) {
  if (status != StoreStatus::gone) return stored(status, std::move(words));
  return {.outcome = FightOutcome::gone, .store = status, .words = noLongerInTheFight(c.name, notDone)};
}

Outcome FightSession::combatants(std::vector<CombatantSummary>& list) { return stored(store_.combatants(list)); }

// Searches the whole list for the id. `found` is written only on a match; without one the outcome
// is noCombatant, although the store itself answered ok.
Outcome FightSession::combatant(std::int64_t id, CombatantSummary& found) {
  std::vector<CombatantSummary> list;
  if (const StoreStatus status = store_.combatants(list); status != StoreStatus::ok) return stored(status);
  for (const CombatantSummary& summary : list) {
    if (summary.combatant.id == id) {
      found = summary;
      return {};
    }
  }
  return {.outcome = FightOutcome::noCombatant, .store = StoreStatus::ok, .words = {}};
}

// A refused name never reaches the store, and `name` and `found` then stay as they were.
Outcome FightSession::named(std::string_view typed, std::string& name, std::optional<Combatant>& found) {
  if (const std::string_view refusal = nameRefusal(typed); !refusal.empty()) {
    return {.outcome = FightOutcome::refused, .store = StoreStatus::ok, .words = std::string(refusal)};
  }
  name = normalName(typed);  // kept in NFC, however it was typed
  return stored(store_.find(name, found));
}

Outcome FightSession::add(Combatant& c, bool& existed) { return stored(store_.add(c, existed)); }

Outcome FightSession::change(const Combatant& c) {
  return storedOn(c, store_.change(c), "Ingen ändrades.", changedLines(c));
}

Outcome FightSession::remove(const Combatant& c) {
  return storedOn(c, store_.remove(c.id), "Ingen togs bort.", removedLine(c.name));
}

// Words the question put before an undo, in the same form as the line undo gives afterwards.
// `last` may be empty even when the store answers ok, so it is tested before it is dereferenced.
Outcome FightSession::lastHit(const Combatant& c, std::optional<UndoneHit>& last) {
  const Outcome read = storedOn(c, store_.lastHit(c.id, last), "Ingenting ångrades.");
  if (!read.done()) return read;
  if (!last) return {.outcome = FightOutcome::refused, .store = StoreStatus::ok, .words = foldToColumns(nothingToUndo(c.name))};
  return {.outcome = FightOutcome::done, .store = StoreStatus::ok, .words = hitLines("Ångra", c.name, *last, "?")};
}

// With `onlyHit` given, an empty `undone` is reported as notTheLast, not as a refusal.
Outcome FightSession::undo(const Combatant& c, std::int64_t onlyHit, std::optional<UndoneHit>& undone) {
  const Outcome done = storedOn(c, store_.undoLast(c.id, undone, onlyHit), "Ingenting ångrades.");
  if (!done.done()) return done;
  if (!undone) return {.outcome = FightOutcome::notTheLast, .store = StoreStatus::ok, .words = noLongerTheLast(onlyHit, c.name)};
  return {.outcome = FightOutcome::done, .store = StoreStatus::ok, .words = hitLines("Ångrad:", c.name, *undone, "")};
}

// No hit number is asked for here, so an empty `undone` is worded as nothing to undo.
Outcome FightSession::undoLast(const Combatant& c, std::optional<UndoneHit>& undone) {
  const Outcome done = storedOn(c, store_.undoLast(c.id, undone), {});
  if (!done.done()) return done;
  if (!undone) return {.outcome = FightOutcome::refused, .store = StoreStatus::ok, .words = nothingToUndo(c.name)};
  return {.outcome = FightOutcome::done, .store = StoreStatus::ok, .words = hitLines("Ångrad:", c.name, *undone, "")};
}

Outcome FightSession::state(const Combatant& c, WoundsListed listed, RunningState& state) {
  return storedOn(c, store_.runningState(c.id, listed, state), {});
}

Outcome FightSession::status(bool json, Output& out) { return stored(writeFightStatus(store_, json, out)); }

Outcome FightSession::startAnew(std::string& kept) {
  std::vector<CombatantSummary> list;
  StoreStatus status = store_.combatants(list);
  // The store starts anew only if the list was read and holds somebody; a failed read keeps its
  // status for the return.
  if (status == StoreStatus::ok && !list.empty()) status = store_.startAnew(kept);
  // Emptied by another terminal meanwhile, the fight is new already and nothing is kept.
  if (list.empty()) kept.clear();
  return stored(status, newFightLines(kept));
}

Outcome FightSession::strike(const Combatant& c, Chance& chance, std::optional<std::uint32_t> seed, Output& out,
                             HitAsking& ask, NewHit& saved, std::int64_t& number) {
  LocatedHit hit;
  if (const FightOutcome asked = ask.ask(hit, knownOf(c)); asked != FightOutcome::done) {
    return {.outcome = asked, .store = StoreStatus::ok, .words = {}};
  }
  bool whole = false;
  {
    // The block ends the report's life before the flush below.
    ConsoleHitReport report(out);
    whole = resolveFightHit(chance, hit, c.id, seed, report, saved);
  }
  out.flush();  // the report is on the screen before the wait for the disk
  // A hit that stopped part way is not saved, though what was reported of it has been flushed.
  if (!whole) return {.outcome = FightOutcome::ended, .store = StoreStatus::ok, .words = {}};
  const StoreStatus status = store_.save(saved, number);
  // The save has its own statement because `number` must be filled in before the words are built
  // from it, and arguments of one call have no fixed order.
  return storedOn(c, status, "Träffen sparades inte.", status == StoreStatus::ok ? hitSavedLines(number, saved) : std::string());
}

Outcome FightSession::questionsFor(std::int64_t id, const TypedAnswers& typed, SubArea struck, AskedQuestions& still) {
  CombatantSummary found;
  if (Outcome outcome = combatant(id, found); !outcome.done()) return outcome;
  still = questionsStillAsked(typed, knownOf(found.combatant), struck);
  return {};
}

}  // namespace skada
