#include "program/fight_looks.hpp"

#include <memory>
#include <optional>
#include <vector>

#include "console/escaped_controls.hpp"
#include "console/output.hpp"
#include "listeners/fight_status.hpp"
#include "listeners/fight_texts.hpp"
#include "program/fight_refusals.hpp"
#include "store/sqlite_store.hpp"

namespace skada {

int showStatus(const FightOptions& options, ProgramStreams streams) {
  std::unique_ptr<FightStore> store;
  if (const StoreStatus status = SqliteFightStore::openToRead(options.path, store); status != StoreStatus::ok) {
    return cannotRead(streams.err, options.path, status);
  }
  const auto out = std::make_unique<Output>(streams.out);
  if (const StoreStatus status = writeFightStatus(*store, options.json, *out); status != StoreStatus::ok) {
    return cannotRead(streams.err, options.path, status);
  }
  return kExitDone;
}

int undoNamed(const FightOptions& options, ProgramStreams streams, FightStore& store) {
  std::optional<Combatant> found;
  std::optional<UndoneHit> undone;
  StoreStatus status = store.find(*options.undo, found);
  if (status == StoreStatus::ok && found) status = store.undoLast(found->id, undone);
  if (status == StoreStatus::gone) {  // removed by another terminal since it was found
    found.reset();
    status = StoreStatus::ok;
  }
  if (status != StoreStatus::ok) return cannotUse(streams.err, options.path, status);
  if (!found) {
    tell(streams.err, "skada: ingen stridande heter " + escapedControls(*options.undo) + ".\n");
    return kExitNothingToUndo;
  }
  if (!undone) {
    tell(streams.err, "skada: " + found->name + " har inga träffar att ångra.\n");
    return kExitNothingToUndo;
  }
  tell(streams.out, hitLines("Ångrad:", found->name, *undone, ""));
  return kExitDone;
}

}  // namespace skada
