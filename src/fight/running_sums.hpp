// What a combatant's hits add up to, kept beside it by every store: the same sums after each hit
// and each undo, and read back within the same ranges (stored_ranges.hpp).
#pragma once

#include <cstdint>

#include "fight/fight_store.hpp"
#include "rules/tally.hpp"

namespace skada {

// What a hit adds to a combatant's running state: its tally, but nothing below zero, so that a
// blow the armour took whole lowers nothing.
WoundTally addedToState(const WoundTally& tally);

// Whether the armour took the whole blow: the report's tally fell below zero somewhere, and the
// state takes none of it.
bool armourTookWholeBlow(const WoundTally& tally);

struct Sums {
  std::int64_t hits = 0;
  WoundTally tally;
  std::int64_t bones = 0;
  std::int64_t severed = 0;
  std::int64_t woundLines = 0;
};

// `into` plus `value` (less, with `negated`), when the result stays within a sum's range
// (kMostSum); `into` is left as it was otherwise.
bool addChecked(WideInt& into, WideInt value, bool negated = false);
bool addChecked(WoundTally& into, const WoundTally& value, bool negated = false);

// The sums with `hit` added; false, and `sums` as it was, where a tally would leave its range.
bool addHit(Sums& sums, const NewHit& hit);

}  // namespace skada
