/*
 * Reads the list of combatants first and then each one's running state in a separate call, writing
 * each state before the next is read. A failure of the first read therefore leaves the output
 * untouched.
 */
#include "listeners/fight_status.hpp"

#include <cstddef>
#include <vector>

#include "listeners/fight_state_json.hpp"
#include "listeners/fight_state_view.hpp"
#include "listeners/json_writer.hpp"

namespace skada {

StoreStatus writeFightStatus(FightStore& store, bool json, Output& out) {
  std::vector<CombatantSummary> list;
  if (const StoreStatus status = store.combatants(list); status != StoreStatus::ok) return status;
  JsonWriter writer(out);
  if (json) {
    writer.beginObject().key("record").text("fight");
    writer.key("version").whole(1);
    writer.key("combatants").beginArray();
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    RunningState state;
    const StoreStatus status = store.runningState(list[i].combatant.id, WoundsListed::ofEveryHit, state);
    // The others are still shown, and the JSON array just has one element fewer.
    if (status == StoreStatus::gone) continue;  // removed by another terminal since the list was read
    if (status != StoreStatus::ok) return status;
    if (json) {
      stateJson(writer, list[i].combatant.name, state);
    } else {
      out.text(stateView(list[i].combatant.name, state));
    }
  }
  if (json) {
    // The first end() closes the combatants array, the second the document's object.
    writer.end().end();
    out.text("\n");
  } else if (list.empty()) {
    out.text("Inga stridande än.\n");
  }
  return StoreStatus::ok;
}

}  // namespace skada
