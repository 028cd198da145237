// The questions of one hit, in the dialogue's order, with the screen cleared where the dialogue
// clears it. A single consultation draws each chance element the answers call for the moment it
// is asked for (the location after its menu, the damage dice after the modifier); a simulation
// draws nothing while it asks, and its armour question says that a rolled location is rolled for
// every hit.
#pragma once

#include <cstdint>
#include <optional>

#include "dialogue/dialogue.hpp"
#include "rules/chance.hpp"
#include "rules/hit_answers.hpp"
#include "rules/hit_location.hpp"

namespace skada {

// The answers of one hit with the struck sub-area and the total damage drawn as they were asked,
// and the draws and dice that gave them.
struct ConsultedHit {
  HitAnswers answers;
  HitLocation location;
  std::optional<std::int64_t> damageDiceSum;  // where the damage was rolled
  std::int64_t totalDamage = 0;
};

// Each false when the input ends before the last answer (or the game master's own dice stop),
// with `hit` or `answers` only partly filled in.
bool askAndDrawHit(Dialogue& dialogue, Chance& chance, ConsultedHit& hit);
bool askHitToDrawEachTime(Dialogue& dialogue, HitAnswers& answers);

// The screen cleared and, when `askArea` is set (roll mode 3, choose the area), the area menu
// asked into `typedArea`. False when the input ended.
bool askBodyArea(Dialogue& dialogue, bool askArea, std::optional<BodyArea>& typedArea);

}  // namespace skada
