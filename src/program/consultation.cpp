#include "program/consultation.hpp"

#include "dialogue/dialogue.hpp"
#include "dialogue/hit_questions.hpp"
#include "listeners/console_hit_report.hpp"
#include "rules/resolve_hit.hpp"

namespace skada {

ConsultationEnd runConsultation(Console& console, Chance& chance) {
  Dialogue dialogue(console);
  ConsultedHit hit;
  if (!askAndDrawHit(dialogue, chance, hit)) return ConsultationEnd::inputEnded;
  ConsoleHitReport report(console.out);
  if (resolveStruckHit(chance, report, hit.answers, hit.subArea, hit.totalDamage) == HitEnd::stopped) {
    return ConsultationEnd::inputEnded;
  }
  console.out.flush();
  return ConsultationEnd::done;
}

}  // namespace skada
