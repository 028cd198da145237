// The questions of one hit (the table of hit_question_table.hpp), asked in the dialogue's order,
// with the screen cleared where the dialogue clears it. A single consultation draws each chance
// element the answers call for the moment it is asked for (the location after its menu, the
// damage dice after the modifier); a simulation draws nothing while it asks, and its armour
// question says that a rolled location is rolled for every hit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "dialogue/dialogue.hpp"
#include "dialogue/hit_question_table.hpp"
#include "rules/chance.hpp"
#include "rules/hit_answers.hpp"
#include "rules/hit_location.hpp"
#include "rules/resolve_hit.hpp"

namespace skada {

// What a fight already knows of the defender: strength and toughness, and the absorption of its
// armour on each body area where one is stored (index 0 the head, as the area menu counts).
struct KnownDefender {
  std::int32_t strength = 0;
  std::int32_t toughness = 0;
  std::array<std::optional<std::int32_t>, 7> absorption;
};

// Each false when the input ends before the last answer (or the game master's own dice stop),
// with `hit` or `answers` only partly filled in.
bool askAndDrawHit(Dialogue& dialogue, Chance& chance, LocatedHit& hit);
// The same without the questions `known` answers: strength and toughness never, the armour
// question only where nothing is stored for the struck body area.
bool askAndDrawHit(Dialogue& dialogue, Chance& chance, LocatedHit& hit, const KnownDefender& known);
bool askHitToDrawEachTime(Dialogue& dialogue, HitAnswers& answers);

// The screen cleared and, when `askArea` is set (roll mode 3, choose the area), the area menu
// asked into `typedArea`. False when the input ended.
bool askBodyArea(Dialogue& dialogue, bool askArea, std::optional<BodyArea>& typedArea);

}  // namespace skada
