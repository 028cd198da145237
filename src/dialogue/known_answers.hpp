// Which answers of a hit on a combatant the fight knows before it asks: the one place that says
// so, for the console's questions, the module's and the package's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "dialogue/hit_question_table.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

// What a fight already knows of the defender: strength and toughness, and the absorption of its
// armour on each body area where one is stored (index 0 the head, as the area menu counts).
struct KnownDefender {
  std::int32_t strength = 0;
  std::int32_t toughness = 0;
  std::array<std::optional<std::int32_t>, kBodyAreas> absorption;
};

// Puts into `typed` the answers the fight knows: strength and toughness, and where an absorption
// is stored for the body area of `struck` (none before the blow has landed), a yes to the armour
// question and that absorption. True where the armour's answers are among them.
bool putKnownAnswers(TypedAnswers& typed, const KnownDefender& known, std::optional<SubArea> struck);

// Whether question `id` is one the fight answers itself (`knownArmour` as putKnownAnswers said).
constexpr bool isKnownAnswer(HitQuestionId id, bool knownArmour) {
  return id == HitQuestionId::strength || id == HitQuestionId::toughness ||
         (knownArmour && (id == HitQuestionId::armour || id == HitQuestionId::absorption));
}

// The questions a hit on the defender still asks of `typed` where the blow struck `struck`: those
// the answers ask, in the order they are asked, without those the fight knows.
AskedQuestions questionsStillAsked(TypedAnswers typed, const KnownDefender& known, SubArea struck);

}  // namespace skada
