/*
 * Resolves one hit while three listeners hear the same events: the caller's report, a JSON record
 * written into a capped buffer, and notes that gather the figures. The hit to save is then put
 * together from the notes and the record. Where the record outgrew its cap, the notes write a
 * shorter one in its place.
 */
#include "listeners/fight_hit.hpp"

#include <cstddef>
#include <memory>
#include <string>

#include "console/output.hpp"
#include "listeners/fight_notes.hpp"
#include "listeners/hit_listeners.hpp"
#include "listeners/json_hit_record.hpp"
#include "fight/running_sums.hpp"

namespace skada {

namespace {

constexpr std::size_t kLongestRecord = std::size_t(1) << 20;

// Keeps at most a limit of bytes, and whether more came.
class CappedSink final : public ByteSink {
 public:
  // A text of exactly the limit still fits. The first write that would pass it is dropped whole,
  // and so is each one after it, so what is kept is an unbroken beginning. The writer is not told,
  // and the hit is resolved to its end.
  void write(const char* bytes, std::size_t size) override {
    if (overflowed || text.size() + size > kLongestRecord) {
      overflowed = true;
      return;
    }
    text.append(bytes, size);
  }
  std::string text;
  bool overflowed = false;
};

}  // namespace

bool resolveFightHit(Chance& chance, const LocatedHit& hit, std::int64_t combatant, std::optional<std::uint32_t> seed,
                     HitReport& report, NewHit& saved) {
  const HitRecordHead head{
      .answers = &hit.answers, .location = hit.location, .damageDiceSum = hit.damage.diceSum, .seed = seed};
  CappedSink recordText;
  FightNotes notes;
  HitEnd end = HitEnd::done;
  {
    // The block ends this output's life before recordText is read, so that what it still buffers
    // has reached the sink by then.
    const auto recordOut = std::make_unique<Output>(recordText);
    JsonHitRecord record(*recordOut, head);
    HitListeners all(report, record, notes);
    end = resolveLocatedHit(chance, all, hit);
  }
  // `saved` is untouched here, though `report` may already have heard part of the hit.
  if (end == HitEnd::stopped) return false;
  saved = NewHit{.combatant = combatant,
                 .seed = seed,
                 .subArea = notes.hit().subArea,
                 .totalDamage = notes.hit().totalDamage,
                 .reducedDamage = notes.hit().reducedDamage,
                 .tally = notes.tally(),
                 .knockbackKind = int(notes.knockback().kind),
                 .knockbackMetres = notes.knockback().metres,
                 .record = std::move(recordText.text),
                 .abridged = recordText.overflowed,
                 .bones = notes.bones(),
                 .severed = notes.severed(),
                 .wounds = notes.wounds()};
  // The record moved in above breaks off at the cap, so it is replaced whole; the notes heard
  // every event and need no such care.
  if (saved.abridged) {
    StringSink abridged;
    {
      const auto out = std::make_unique<Output>(abridged);
      notes.writeAbridged(*out, head);
    }
    saved.record = std::move(abridged.text);
  }
  return true;
}

std::string hitSavedLines(std::int64_t number, const NewHit& saved) {
  std::string lines = "\nTräffen är sparad som träff " + std::to_string(number) + ".\n";
  // A blow weaker than the armour: its report's tally is below zero, and the state takes none of it.
  if (armourTookWholeBlow(saved.tally)) lines += "Rustningen tog hela slaget: inget lades till.\n";
  if (saved.abridged) {
    lines += "Posten blev över 1 MiB och sparades med sårslagen räknade per rad i stället för uppräknade.\n";
  }
  return lines;
}

}  // namespace skada
