// One located hit on a combatant of a fight, resolved once: its report told to the screen's
// listener, and made into what the fight keeps of it (its record, tally, bones, severed parts and
// wound texts). The console's fight and the module's share it, so both keep the same hit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fight/fight_store.hpp"
#include "rules/chance.hpp"
#include "rules/hit_report.hpp"
#include "rules/resolve_hit.hpp"

namespace skada {

// `hit` on `combatant`, its report to `report` and what is kept into `saved`; `seed` (none with
// own dice) is the generator's state before the hit, which replays it alone. False where the own
// dice stopped before its end.
bool resolveFightHit(Chance& chance, const LocatedHit& hit, std::int64_t combatant, std::optional<std::uint32_t> seed,
                     HitReport& report, NewHit& saved);

// What the screen says once the hit `number` is saved: its number, and where the armour took the
// whole blow or the record was kept abridged, that too.
std::string hitSavedLines(std::int64_t number, const NewHit& saved);

}  // namespace skada
