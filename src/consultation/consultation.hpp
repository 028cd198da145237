// One consultation: the game master answers the questions of one hit, and the program prints
// where it landed, how hard, the wounds with their tally, the knockback and a reminder.
#pragma once

#include <cstdint>

#include "console/console.hpp"
#include "consultation/hit_answers.hpp"
#include "dice/chance.hpp"

namespace skada {

class Dialogue;

enum class ConsultationEnd { done, inputEnded };

// Runs the whole dialogue of one hit on `console`, with every chance element from `chance`.
// Stops at once when the input ends before the last answer: before the report, or, where the
// game master's own dice are asked for during the report, at that roll.
ConsultationEnd runConsultation(Console& console, Chance& chance);

// The answers of one hit and, when they were drawn as asked, the struck sub-area and the total
// damage.
struct AskedHit {
  HitAnswers answers;
  SubArea subArea = 0;
  std::int64_t totalDamage = 0;
};

// Asks every question of one hit, clearing the screen where the dialogue does. With `drawNow`
// each chance element the answers call for is drawn the moment it is asked for: the location
// after its menu, the damage dice after the modifier. Without it nothing is drawn, and the
// armour question of a rolled location says that it is rolled for every hit.
AskedHit askHit(Dialogue& dialogue, Chance* drawNow);

// The report of a hit asked with its draws: the summary, the wound stage with the rest of its
// chance elements from `chance`, the knockback and the reminder.
void reportHit(Output& out, Chance& chance, const AskedHit& hit);

}  // namespace skada
