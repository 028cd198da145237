/*
 * Works out what a hit adds to a combatant's sums, and adds or subtracts it only while the totals
 * stay in range. Changes are built up in a copy that is written back at the end, so a failure
 * leaves the caller's sums untouched.
 */
#include "fight/running_sums.hpp"

#include "fight/stored_ranges.hpp"

namespace skada {

// Each value is floored by itself: 5, -2 and 0 become 5, 0 and 0.
WoundTally addedToState(const WoundTally& tally) {
  auto atLeastZero = [](WideInt value) { return value < 0 ? WideInt(0) : value; };
  return {atLeastZero(tally.trauma), atLeastZero(tally.pain), atLeastZero(tally.bleedRate)};
}

// Needs at least one value below 0 and none above it; a tally of three zeros gives false.
bool armourTookWholeBlow(const WoundTally& tally) {
  const WoundTally added = addedToState(tally);
  return added.trauma == 0 && added.pain == 0 && added.bleedRate == 0 &&
         (tally.trauma < 0 || tally.pain < 0 || tally.bleedRate < 0);
}

bool addChecked(WideInt& into, WideInt value, bool negated) {
  WideInt result = 0;
  const bool overflow = negated ? __builtin_sub_overflow(into, value, &result)
                                : __builtin_add_overflow(into, value, &result);
  // The builtin catches a result too wide for the type; the comparisons then hold it from
  // -kMostSum to kMostSum, both ends allowed.
  if (overflow || result > kMostSum || result < -kMostSum) return false;
  into = result;
  return true;
}

bool addChecked(WoundTally& into, const WoundTally& value, bool negated) {
  WoundTally result = into;
  if (!addChecked(result.trauma, value.trauma, negated) || !addChecked(result.pain, value.pain, negated) ||
      !addChecked(result.bleedRate, value.bleedRate, negated)) {
    return false;
  }
  into = result;
  return true;
}

bool addHit(Sums& sums, const NewHit& hit) {
  Sums result = sums;
  result.hits += 1;
  if (!addChecked(result.tally, addedToState(hit.tally))) return false;
  result.bones += std::int64_t(hit.bones.size());
  result.severed += std::int64_t(hit.severed.size());
  result.woundLines += std::int64_t(hit.wounds.size());
  sums = result;
  return true;
}

}  // namespace skada
