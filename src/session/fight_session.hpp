// What a game master does in a fight, written once for the console's loop and the module: open
// a fight, add, change and remove a combatant, strike, look at the last hit and undo it, read a
// running state and the whole fight, begin a new fight, and the questions a hit on a combatant
// still asks. Each use case returns an Outcome with the console's words for it; the screens and
// menus above it only ask and show.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/output.hpp"
#include "dialogue/known_answers.hpp"
#include "fight/fight_store.hpp"
#include "rules/chance.hpp"
#include "rules/resolve_hit.hpp"

namespace skada {

enum class FightOutcome {
  done,
  refused,      // the words say why: a name the fight refuses, a combatant with no hit to undo
  notTheLast,   // another hit came between the undo's question and its yes: nothing undone
  noCombatant,  // no combatant of that number
  gone,         // the combatant named is no longer in the fight: the words say what was not done
  ended,        // the input or the own dice ended before the hit was whole: nothing saved
  answersLeft,  // the answers given do not answer the questions they ask, or answer more
  store,        // the store refused or failed (`store` says how): nothing done
};

struct Outcome {
  FightOutcome outcome = FightOutcome::done;
  StoreStatus store = StoreStatus::ok;
  std::string words;  // the console's, where the outcome has any

  bool done() const { return outcome == FightOutcome::done; }
};

// How a hit's questions are asked (the console's dialogue, the module's given answers): whole
// (done), or where they ended. An interface rather than std::function, whose frames the module
// leaves out of those that may wait for a roll.
class HitAsking {
 public:
  virtual FightOutcome ask(LocatedHit& hit, const KnownDefender& known) = 0;

 protected:
  ~HitAsking() = default;
};
template <class Ask>
class HitAskedBy final : public HitAsking {
 public:
  explicit HitAskedBy(Ask ask) : ask_(std::move(ask)) {}
  FightOutcome ask(LocatedHit& hit, const KnownDefender& known) override { return ask_(hit, known); }

 private:
  Ask ask_;
};

// A fight kept by a store (the store opens it: SqliteFightStore or another).
class FightSession {
 public:
  explicit FightSession(FightStore& store) : store_(store) {}

  Outcome combatants(std::vector<CombatantSummary>& list);
  // The combatant numbered `id` (noCombatant where none is).
  Outcome combatant(std::int64_t id, CombatantSummary& found);
  // A typed name as the fight keeps it (`name`, in NFC), refused where it may not be a name, and
  // the combatant of that name in whatever case, where there is one.
  Outcome named(std::string_view typed, std::string& name, std::optional<Combatant>& found);
  // The combatant of `name` in whatever case, where there is one.
  Outcome find(const std::string& name, std::optional<Combatant>& found) { return stored(store_.find(name, found)); }
  // A new combatant (`existed` where its name came meanwhile: that one is `c`).
  Outcome add(Combatant& c, bool& existed);
  Outcome change(const Combatant& c);
  Outcome remove(const Combatant& c);
  // The last hit on `c` (refused where there is none), the undo's question in the words.
  Outcome lastHit(const Combatant& c, std::optional<UndoneHit>& last);
  // Takes the hit `onlyHit` on `c` back where it is still the last (notTheLast where not).
  Outcome undo(const Combatant& c, std::int64_t onlyHit, std::optional<UndoneHit>& undone);
  // The last hit on `c` taken back, whichever it is (`--undo`).
  Outcome undoLast(const Combatant& c, std::optional<UndoneHit>& undone);
  Outcome state(const Combatant& c, WoundsListed listed, RunningState& state);
  // The whole fight as --status shows it (with `json`, as --status --json) into `out`.
  Outcome status(bool json, Output& out);
  // A new fight, this one kept as `kept` (or the next free name, which `kept` becomes); the words
  // say which, or that the fight has no combatants and so is new already.
  Outcome startAnew(std::string& kept);
  // One hit on `c`: its questions asked by `ask`, resolved with `chance`, its report written to
  // `out` and flushed, and saved with `seed` (none with own dice) as hit `number`; the words say
  // it is saved.
  Outcome strike(const Combatant& c, Chance& chance, std::optional<std::uint32_t> seed, Output& out,
                 HitAsking& ask, NewHit& saved, std::int64_t& number);
  // The questions a hit on combatant `id` still asks of `typed` where the blow struck `struck`.
  Outcome questionsFor(std::int64_t id, const TypedAnswers& typed, SubArea struck, AskedQuestions& still);

 private:
  Outcome stored(StoreStatus status, std::string words = {});
  Outcome storedOn(const Combatant& c, StoreStatus status, std::string_view notDone, std::string words = {});

  FightStore& store_;
};

// What a fight knows of the combatant `c` before a hit on it asks.
KnownDefender knownOf(const Combatant& c);

}  // namespace skada
