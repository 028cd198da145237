/*
 * Combatants and their hits lie in two vectors, linked by the combatant's id, with running sums
 * kept beside each combatant. Saving or undoing a hit changes `hits_` and those sums together, so
 * a summary needs no walk through the hits, while the running state takes its details from them.
 * Every change checks that its input is storable and its combatant known before it touches
 * anything, so a refused call leaves the fight as it was. Starting anew moves the whole fight into
 * a second store under a name and empties this one.
 */
#include "fight/memory_store.hpp"

#include <algorithm>

#include "fight/name_key.hpp"
#include "fight/storable.hpp"

namespace skada {

namespace {

UndoneHit undoneOf(std::int64_t number, const NewHit& hit) {
  return {.hit = number, .subArea = hit.subArea, .totalDamage = hit.totalDamage, .tally = hit.tally};
}

}  // namespace

// The pointer goes into `combatants_`, so it holds only until a combatant is added or removed.
MemoryFightStore::Kept* MemoryFightStore::combatant(std::int64_t id) {
  const auto at = std::find_if(combatants_.begin(), combatants_.end(),
                               [&](const Kept& kept) { return kept.combatant.id == id; });
  return at != combatants_.end() ? &*at : nullptr;
}

// Hits are appended as they are saved, so the first match from the back is the newest.
const MemoryFightStore::Hit* MemoryFightStore::lastHitOn(std::int64_t combatant) const {
  const auto at = std::find_if(hits_.rbegin(), hits_.rend(), [&](const Hit& hit) { return hit.hit.combatant == combatant; });
  return at != hits_.rend() ? &*at : nullptr;
}

StoreStatus MemoryFightStore::combatants(std::vector<CombatantSummary>& list) {
  list.clear();
  for (const Kept& kept : combatants_) {
    list.push_back({.combatant = kept.combatant,
                    .hits = kept.sums.hits,
                    .tally = kept.sums.tally,
                    .brokenBones = kept.sums.bones,
                    .severedParts = kept.sums.severed});
  }
  return StoreStatus::ok;
}

StoreStatus MemoryFightStore::find(const std::string& name, std::optional<Combatant>& found) {
  found.reset();
  // The name as typed (in NFC) first, else the first added whose name has the same key.
  const std::string typed = normalName(name);
  const std::string key = nameKey(name);
  for (const Kept& kept : combatants_) {
    if (kept.combatant.name == typed) {
      found = kept.combatant;
      return StoreStatus::ok;
    }
    // The search goes on after a match by key, since an exact name further on wins over it.
    // `change` compares a new name with no other, so several names may share one key.
    if (!found && nameKey(kept.combatant.name) == key) found = kept.combatant;
  }
  return StoreStatus::ok;
}

// The name must already be in NFC, or `storableCombatant` refuses it. When the name or its key is
// taken, `added` is overwritten with the stored combatant, id included, and nothing is added.
StoreStatus MemoryFightStore::add(Combatant& added, bool& existed) {
  existed = false;
  if (!storableCombatant(added)) return StoreStatus::failed;
  std::optional<Combatant> stored;
  find(added.name, stored);
  if (stored) {
    added = *stored;
    existed = true;
    return StoreStatus::ok;
  }
  added.id = ++lastCombatant_;
  combatants_.push_back({.combatant = added, .sums = {}});
  return StoreStatus::ok;
}

StoreStatus MemoryFightStore::change(const Combatant& changed) {
  if (!storableCombatant(changed)) return StoreStatus::failed;
  Kept* kept = combatant(changed.id);
  if (kept == nullptr) return StoreStatus::gone;
  kept->combatant = changed;
  return StoreStatus::ok;
}

StoreStatus MemoryFightStore::save(const NewHit& hit, std::int64_t& number) {
  if (!storableHit(hit)) return StoreStatus::failed;
  Kept* kept = combatant(hit.combatant);
  if (kept == nullptr) return StoreStatus::gone;
  // The sums come before the number: a hit that would take a tally out of range uses up no number
  // and leaves no row.
  if (!addHit(kept->sums, hit)) return StoreStatus::damaged;
  number = ++lastHit_;
  hits_.push_back({number, hit});
  return StoreStatus::ok;
}

// With `onlyHit`, a newer hit than the one meant stays: if 7 is asked for and 8 is the last, the
// answer is ok with `undone` empty. A combatant without hits gets the same answer. The number of
// an undone hit is not given again, as `lastHit_` stays.
StoreStatus MemoryFightStore::undoLast(std::int64_t id, std::optional<UndoneHit>& undone,
                                       std::optional<std::int64_t> onlyHit) {
  undone.reset();
  const Hit* last = lastHitOn(id);
  Kept* kept = combatant(id);
  if (kept == nullptr) return StoreStatus::gone;
  if (last == nullptr || (onlyHit && last->number != *onlyHit)) return StoreStatus::ok;
  // Worked out on a copy, so that a tally out of range leaves the kept sums whole.
  Sums sums = kept->sums;
  // Takes away what `addedToState` makes of the tally, not the raw tally: a part below zero added
  // nothing, so it must give nothing back.
  if (!addChecked(sums.tally, addedToState(last->hit.tally), true)) return StoreStatus::damaged;
  sums.hits -= 1;
  sums.bones -= std::int64_t(last->hit.bones.size());
  sums.severed -= std::int64_t(last->hit.severed.size());
  sums.woundLines -= std::int64_t(last->hit.wounds.size());
  kept->sums = sums;
  // Must come before the erase, since `last` points into `hits_`.
  undone = undoneOf(last->number, last->hit);
  hits_.erase(hits_.begin() + (last - hits_.data()));
  return StoreStatus::ok;
}

StoreStatus MemoryFightStore::runningState(std::int64_t id, WoundsListed listed, RunningState& state) {
  state = {};
  const Kept* kept = combatant(id);
  if (kept == nullptr) return StoreStatus::gone;
  state.hits = kept->sums.hits;
  state.tally = kept->sums.tally;
  const Hit* last = lastHitOn(id);
  if (last != nullptr) {
    state.lastKnockback = StoredKnockback{last->number, last->hit.knockbackKind, last->hit.knockbackMetres};
  }
  for (const Hit& hit : hits_) {
    if (hit.hit.combatant != id) continue;
    for (const auto& [subArea, bone] : hit.hit.bones) state.bones.push_back({hit.number, subArea, bone});
    for (const SubArea subArea : hit.hit.severed) state.severed.push_back({hit.number, subArea});
    // Bones and severed parts are listed from every hit in either mode; only the wound texts are
    // held to the last one.
    if (listed == WoundsListed::ofTheLastHit && &hit != last) continue;
    for (const auto& [text, count] : hit.hit.wounds) state.wounds.push_back({hit.number, text, count});
  }
  if (listed == WoundsListed::ofTheLastHit) {
    // With 3 wound lines in the first hit and 2 in the last, the sum is 5, 2 are listed and 3 are
    // reported as not listed.
    state.woundsNotListed = kept->sums.woundLines - std::int64_t(state.wounds.size());
  }
  return StoreStatus::ok;
}

StoreStatus MemoryFightStore::lastHit(std::int64_t id, std::optional<UndoneHit>& last) {
  last.reset();
  if (combatant(id) == nullptr) return StoreStatus::gone;
  if (const Hit* hit = lastHitOn(id)) last = undoneOf(hit->number, hit->hit);
  return StoreStatus::ok;
}

StoreStatus MemoryFightStore::remove(std::int64_t id) {
  if (combatant(id) == nullptr) return StoreStatus::gone;
  // The hits go with their combatant, so none is left naming an id that no longer exists.
  std::erase_if(hits_, [&](const Hit& hit) { return hit.hit.combatant == id; });
  std::erase_if(combatants_, [&](const Kept& kept) { return kept.combatant.id == id; });
  return StoreStatus::ok;
}

StoreStatus MemoryFightStore::startAnew(std::string& keptAs) {
  if (combatants_.empty()) {  // nothing to keep
    keptAs.clear();
    return StoreStatus::ok;
  }
  // A kept fight is never overwritten: a name taken gets a number after it.
  const std::string wanted = keptAs;
  // Each try starts from `wanted`, so the numbers don't pile up: with "a" and "a-2" taken, the
  // result is "a-3". The caller reads the name used from `keptAs`.
  for (int number = 2; keptFights_.contains(keptAs); ++number) keptAs = wanted + "-" + std::to_string(number);
  auto copy = std::make_unique<MemoryFightStore>();
  // The counters go along with the rows, so the kept fight can number on from where it stood.
  // Fights kept earlier stay with this store.
  copy->combatants_ = combatants_;
  copy->hits_ = hits_;
  copy->lastCombatant_ = lastCombatant_;
  copy->lastHit_ = lastHit_;
  keptFights_.emplace(keptAs, std::move(copy));
  combatants_.clear();
  hits_.clear();
  lastHit_ = 0;  // lastCombatant_ goes on: an id on another terminal's screen names nobody new
  return StoreStatus::ok;
}

MemoryFightStore* MemoryFightStore::kept(const std::string& name) {
  const auto at = keptFights_.find(name);
  return at != keptFights_.end() ? at->second.get() : nullptr;
}

}  // namespace skada
