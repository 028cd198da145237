#include "program/fight_strike.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "console/output.hpp"
#include "dialogue/hit_questions.hpp"
#include "listeners/console_hit_report.hpp"
#include "listeners/fight_notes.hpp"
#include "listeners/hit_listeners.hpp"
#include "listeners/json_hit_record.hpp"
#include "rules/resolve_hit.hpp"

namespace skada {

namespace {

constexpr std::size_t kLongestRecord = std::size_t(1) << 20;

// Keeps at most a limit of bytes, and whether more came.
class CappedSink final : public ByteSink {
 public:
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

bool strikeHit(Dialogue& dialogue, Chance& chance, RandomSource* random, const Combatant& c, NewHit& saved) {
  Console& console = dialogue.console();
  KnownDefender known{.strength = c.strength, .toughness = c.toughness, .absorption = c.absorption};
  const std::optional<std::uint32_t> seed = random != nullptr ? std::optional(random->state()) : std::nullopt;
  LocatedHit hit;
  if (!askAndDrawHit(dialogue, chance, hit, known)) return false;
  const HitRecordHead head{
      .answers = &hit.answers, .location = hit.location, .damageDiceSum = hit.damage.diceSum, .seed = seed};
  CappedSink recordText;
  FightNotes notes;
  HitEnd end = HitEnd::done;
  {
    const auto recordOut = std::make_unique<Output>(recordText);
    JsonHitRecord record(*recordOut, head);
    ConsoleHitReport report(console.out);
    HitListeners all(report, record, notes);
    end = resolveLocatedHit(chance, all, hit);
  }
  if (end == HitEnd::stopped) return false;
  saved = NewHit{.combatant = c.id,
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

}  // namespace skada
