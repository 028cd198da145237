/*
 * Turns each event of a hit into console text as it arrives, so the order of the calls is the
 * order of the lines. It gathers nothing between calls.
 */
#include "listeners/console_hit_report.hpp"

#include "listeners/tally_labels.hpp"
#include "rules/knockback.hpp"
#include "rules/organs.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

void ConsoleHitReport::struck(const StruckHit& hit) {
  out_.text("Delområde : ");
  out_.text(subAreaName(hit.subArea));
  out_.text("\nTotal skada: ");
  out_.number(hit.totalDamage);
  out_.text("\nReducerad skada: ");
  out_.number(hit.reducedDamage);
  out_.text("\n");
}

// The label stands in both outcomes, followed by the one holding text or by all the breaking texts
// in order. No line break is added here, so any must be in the texts themselves.
void ConsoleHitReport::boneChecked(const BoneCheckResult& check) {
  out_.text(check.check->label);
  if (!check.broken) {
    out_.text(check.check->holdsText);
    return;
  }
  for (std::string_view text : check.check->brokenTexts) out_.text(text);
}

void ConsoleHitReport::organStruck(int organ) { out_.text(organText(organ)); }

void ConsoleHitReport::severingChecked(const SeveringResult& severing) {
  if (!severing.severed) return;
  out_.text(subAreaName(severing.subArea));
  out_.text(" är av.\n");
}

void ConsoleHitReport::tallied(const WoundTally& tally) {
  out_.text(labels::kTrauma);
  out_.number(tally.trauma);
  out_.text("\n");
  out_.text(labels::kPain);
  out_.number(tally.pain);
  out_.text("\n");
  out_.text(labels::kBleedRate);
  out_.number(tally.bleedRate);
  out_.text("\n");
}

// This has to be the last event, and has to come even for a hit without a knockback: the closing
// reminder is printed here whatever the kind.
void ConsoleHitReport::knockedBack(const Knockback& knockback) {
  if (knockback.kind != KnockbackKind::none) {
    const KnockbackWords words = knockbackWords(knockback.kind);
    out_.text(kKnockedBackWho);
    out_.text(" ");
    out_.text(words.moves);
    out_.text(" ");
    out_.number(knockback.metres);
    out_.text("m. ");
    out_.text(words.then);
    out_.text("\n");
  }
  out_.text("Kom ihåg utmattning! \n");  // the last line of every report
}

}  // namespace skada
