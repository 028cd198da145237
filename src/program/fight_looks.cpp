/*
 * Answers the two fight commands that need no loop. showStatus() opens the store for reading
 * itself, gathers each combatant's running state and writes the lot as text or as one JSON object.
 * undoNamed() works in a store its caller has opened: it turns a name into an id, takes back that
 * combatant's last hit and shows what was undone. Both return the exit status of the run and send
 * refusals to the error stream.
 */
#include "program/fight_looks.hpp"

#include <memory>
#include <optional>
#include <vector>

#include "console/output.hpp"
#include "listeners/fight_state_json.hpp"
#include "listeners/fight_state_view.hpp"
#include "listeners/fight_texts.hpp"
#include "listeners/json_writer.hpp"
#include "program/fight_refusals.hpp"
#include "store/sqlite_store.hpp"

namespace skada {

int showStatus(const FightOptions& options, ProgramStreams streams) {
  std::unique_ptr<FightStore> store;
  if (const StoreStatus status = SqliteFightStore::openToRead(options.path, store); status != StoreStatus::ok) {
    return cannotRead(streams.err, options.path, status);
  }
  std::vector<CombatantSummary> list;
  if (const StoreStatus status = store->combatants(list); status != StoreStatus::ok) {
    return cannotRead(streams.err, options.path, status);
  }
  const auto out = std::make_unique<Output>(streams.out);
  JsonWriter json(*out);
  // The object and its array stay open across the loop below, so that each state becomes one
  // element; the two end() calls after the loop close them, the array first.
  if (options.json) {
    json.beginObject().key("record").text("fight");
    json.key("version").whole(1);
    json.key("combatants").beginArray();
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A fresh state for each combatant, so that nothing of the one before is left in it.
    RunningState state;
    if (const StoreStatus status =
            store->runningState(list[i].combatant.id, WoundsListed::ofEveryHit, state);
        status != StoreStatus::ok) {
      return cannotRead(streams.err, options.path, status);
    }
    if (options.json) {
      stateJson(json, list[i].combatant.name, state);
    } else {
      out->text(stateView(list[i].combatant.name, state));
    }
  }
  if (options.json) {
    json.end().end();
    // An empty fight gets its sentence only in text; in JSON it is an empty "combatants" array.
    out->text("\n");
  } else if (list.empty()) out->text("Inga stridande än.\n");
  return kExitDone;
}

// `options.undo` must hold a name, since it is read without a test.
int undoNamed(const FightOptions& options, ProgramStreams streams, FightStore& store) {
  std::optional<Combatant> found;
  std::optional<UndoneHit> undone;
  StoreStatus status = store.find(*options.undo, found);
  if (status == StoreStatus::ok && found) status = store.undoLast(found->id, undone);
  // The status is looked at before `found`: a failed lookup leaves `found` empty too, and would
  // otherwise be told as an unknown name.
  if (status != StoreStatus::ok) return cannotUse(streams.err, options.path, status);
  if (!found) {
    tell(streams.err, "skada: ingen stridande heter " + *options.undo + ".\n");
    return kExitNothingToUndo;
  }
  // The name exists but has no hits; the exit status is the same as for an unknown name, and only
  // the message differs.
  if (!undone) {
    tell(streams.err, "skada: " + found->name + " har inga träffar att ångra.\n");
    return kExitNothingToUndo;
  }
  tell(streams.out, hitLines("Ångrad:", found->name, *undone, ""));
  return kExitDone;
}

}  // namespace skada
