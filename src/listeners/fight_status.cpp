#include "listeners/fight_status.hpp"

#include <cstddef>
#include <vector>

#include "listeners/fight_state_json.hpp"
#include "listeners/fight_state_view.hpp"

namespace skada {

StoreStatus writeFightStatus(FightStore& store, bool json, Output& out) {
  std::vector<CombatantSummary> list;
  if (const StoreStatus status = store.combatants(list); status != StoreStatus::ok) return status;
  if (json) out.text("{\"record\":\"fight\",\"version\":1,\"combatants\":[");
  for (std::size_t i = 0; i < list.size(); ++i) {
    RunningState state;
    if (const StoreStatus status = store.runningState(list[i].combatant.id, WoundsListed::ofEveryHit, state);
        status != StoreStatus::ok) {
      return status;
    }
    if (json) {
      if (i != 0) out.text(",");
      stateJson(out, list[i].combatant.name, state);
    } else {
      out.text(stateView(list[i].combatant.name, state));
    }
  }
  if (json) out.text("]}\n");
  else if (list.empty()) out.text("Inga stridande än.\n");
  return StoreStatus::ok;
}

}  // namespace skada
