// The ranges of the numbers a fight keeps: what the program writes, and so all a reader takes
// back; anything else in a fight's file makes it damaged.
#pragma once

#include <cstdint>

#include "rules/sub_areas.hpp"
#include "rules/tally.hpp"

namespace skada {

// One hit's tally stays below 2^110 and its damage and knockback below 2^51 (the range notes of
// the open dice); a file holds fewer than 2^48 rows (at most 2^32 pages of 64 KiB).
inline constexpr WideInt kMostHitTally = WideInt(1) << 110;
// A combatant's sums: anything 128 bits hold, but for the one value without a positive twin.
inline constexpr WideInt kMostSum = ~(WideInt(1) << 127);
inline constexpr std::int64_t kMostDamage = std::int64_t(1) << 51;
inline constexpr std::int64_t kMostRows = std::int64_t(1) << 48;
// A hit's sub-area: any 32-bit number typed for it, since a hit may strike none of the body; a
// broken bone's or severed part's is one of the body's, kFirstSubArea to kLastSubArea.
inline constexpr std::int64_t kLeastHitSubArea = INT32_MIN;
inline constexpr std::int64_t kMostHitSubArea = INT32_MAX;
// A knockback: 0 none, 1 thrown, 2 pushed.
inline constexpr std::int64_t kMostKnockbackKind = 2;
// A stored absorption of armour: none, or 0 up (a typed 32-bit number).
inline constexpr std::int64_t kMostAbsorption = INT32_MAX;

}  // namespace skada
