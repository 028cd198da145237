/*
 * Decides whether a hit or a combatant may be stored, by holding each number to its range and each
 * text to the rules for stored texts. The first value that fails settles the answer, and nothing
 * is changed or corrected. Whether the hit's combatant exists is left to the store.
 */
#include "fight/storable.hpp"

#include "fight/name_key.hpp"
#include "fight/stored_ranges.hpp"
#include "fight/stored_text.hpp"

namespace skada {

namespace {

bool within(std::int64_t value, std::int64_t least, std::int64_t most) { return value >= least && value <= most; }
// For tallies, which may be negative: the range is the same on both sides of zero.
bool within(WideInt value, WideInt most) { return value >= -most && value <= most; }

}  // namespace

bool storableHit(const NewHit& hit) {
  if (!within(hit.subArea, kLeastHitSubArea, kMostHitSubArea) ||
      !within(hit.totalDamage, -kMostDamage, kMostDamage) || !within(hit.reducedDamage, -kMostDamage, kMostDamage) ||
      !within(hit.tally.trauma, kMostHitTally) || !within(hit.tally.pain, kMostHitTally) ||
      !within(hit.tally.bleedRate, kMostHitTally) || !within(hit.knockbackKind, 0, kMostKnockbackKind) ||
      !within(hit.knockbackMetres, 0, kMostDamage)) {
    return false;
  }
  for (const auto& [subArea, bone] : hit.bones) {
    if (!isSubArea(subArea) || textFault(bone) != TextFault::none) return false;
  }
  for (const SubArea subArea : hit.severed) {
    if (!isSubArea(subArea)) return false;
  }
  for (const auto& [text, count] : hit.wounds) {
    // A wound text is listed only if it came up, so its count starts at 1.
    if (textFault(text) != TextFault::none || !within(count, 1, kMostRows)) return false;
  }
  return true;
}

bool storableCombatant(const Combatant& combatant) {
  // Both tests are needed: `normalName` returns a text that is not UTF-8 unchanged, so the
  // comparison alone would let it pass. "A" followed by a combining ring is refused, as its NFC is
  // the single letter "Å".
  if (nameFault(combatant.name) != TextFault::none || normalName(combatant.name) != combatant.name) return false;
  for (const auto& absorption : combatant.absorption) {
    if (absorption && !within(*absorption, 0, kMostAbsorption)) return false;
  }
  return true;
}

}  // namespace skada
