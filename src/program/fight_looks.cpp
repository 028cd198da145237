/*
 * Runs the two one-shot commands on a fight through a FightSession and turns its Outcome into an
 * exit status. showStatus opens the store itself, for reading, while undoNamed works on a store
 * its caller passes in. A store failure ends in cannotRead or cannotUse, which write the message
 * and choose the status.
 */
#include "program/fight_looks.hpp"

#include <memory>
#include <optional>
#include <vector>

#include "console/escaped_controls.hpp"
#include "console/output.hpp"
#include "program/fight_refusals.hpp"
#include "session/fight_session.hpp"
#include "store/sqlite_store.hpp"

namespace skada {

int showStatus(const FightOptions& options, ProgramStreams streams) {
  std::unique_ptr<FightStore> store;
  if (const StoreStatus status = SqliteFightStore::openToRead(options.path, store); status != StoreStatus::ok) {
    return cannotRead(streams.err, options.path, status);
  }
  const auto out = std::make_unique<Output>(streams.out);
  if (const Outcome shown = FightSession(*store).status(options.json, *out); !shown.done()) {
    return cannotRead(streams.err, options.path, shown.store);
  }
  return kExitDone;
}

int undoNamed(const FightOptions& options, ProgramStreams streams, FightStore& store) {
  FightSession fight(store);
  std::optional<Combatant> found;
  std::optional<UndoneHit> undone;
  Outcome outcome = fight.find(*options.undo, found);
  if (outcome.done() && found) outcome = fight.undoLast(*found, undone);
  // Emptying `found` gives this case the same message and exit status 7 as a name that was not
  // found.
  if (outcome.outcome == FightOutcome::gone) found.reset();  // removed by another terminal since it was found
  if (outcome.outcome == FightOutcome::store) return cannotUse(streams.err, options.path, outcome.store);
  // Tested after the store failure, so that a failed lookup is not told as an unknown name.
  if (!found) {
    tell(streams.err, "skada: ingen stridande heter " + escapedControls(*options.undo) + ".\n");
    return kExitNothingToUndo;
  }
  if (outcome.outcome == FightOutcome::refused) {
    tell(streams.err, "skada: " + outcome.words);
    return kExitNothingToUndo;
  }
  tell(streams.out, outcome.words);
  return kExitDone;
}

}  // namespace skada
