#include "program/consultation.hpp"

#include <memory>

#include "dialogue/dialogue.hpp"
#include "dialogue/hit_questions.hpp"
#include "listeners/console_hit_report.hpp"
#include "listeners/json_hit_record.hpp"
#include "rules/resolve_hit.hpp"

namespace skada {

namespace {

ConsultationEnd recordJson(Console& console, Chance& chance, const LocatedHit& hit, JsonResult json) {
  console.out.flush();  // the dialogue's last clearing
  const HitRecordHead head{
      .answers = &hit.answers, .location = hit.location, .damageDiceSum = hit.damage.diceSum, .seed = json.seed};
  if (json.seed) {  // drawn dice, which never run dry: streamed as the hit happens
    JsonHitRecord record(*json.out, head);
    resolveLocatedHit(chance, record, hit);
    json.out->flush();
    return ConsultationEnd::done;
  }
  // Own dice: kept until the hit is complete, so that an input that ends leaves no partial document.
  StringSink whole;
  {
    const auto buffered = std::make_unique<Output>(whole);
    JsonHitRecord record(*buffered, head);
    if (resolveLocatedHit(chance, record, hit) == HitEnd::stopped) {
      return ConsultationEnd::inputEnded;
    }
  }
  json.out->text(whole.text);
  json.out->flush();
  return ConsultationEnd::done;
}

}  // namespace

ConsultationEnd runConsultation(Console& console, Chance& chance, JsonResult json) {
  Dialogue dialogue(console);
  LocatedHit hit;
  if (!askAndDrawHit(dialogue, chance, hit)) return ConsultationEnd::inputEnded;
  if (json.out != nullptr) return recordJson(console, chance, hit, json);
  ConsoleHitReport report(console.out);
  if (resolveLocatedHit(chance, report, hit) == HitEnd::stopped) {
    return ConsultationEnd::inputEnded;
  }
  console.out.flush();
  return ConsultationEnd::done;
}

}  // namespace skada
