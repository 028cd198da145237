/*
 * Fills a hit's answers with what the fight has stored of the defender, then works out from the
 * filled answers which questions remain to be asked.
 */
#include "dialogue/known_answers.hpp"

namespace skada {

bool putKnownAnswers(TypedAnswers& typed, const KnownDefender& known, std::optional<SubArea> struck) {
  typed[std::size_t(HitQuestionId::strength)] = known.strength;
  typed[std::size_t(HitQuestionId::toughness)] = known.toughness;
  // Keeps an absent or invalid sub-area from reaching the array index below; strength and
  // toughness are already filled in by then.
  if (!struck || !isSubArea(*struck)) return false;
  // Body areas count from 1, so the head, area 1, reads index 0.
  const std::optional<std::int32_t>& stored = known.absorption[std::size_t(bodyAreaOf(*struck) - 1)];
  if (!stored) return false;
  // As if the game master had answered the armour question with the answer that asks the absorption.
  typed[std::size_t(HitQuestionId::armour)] = hitQuestion(HitQuestionId::absorption).value;
  typed[std::size_t(HitQuestionId::absorption)] = *stored;
  return true;
}

AskedQuestions questionsStillAsked(TypedAnswers typed, const KnownDefender& known, SubArea struck) {
  // Must come before questionsAsked, which picks the questions from the answers in `typed`, here a
  // copy of the caller's. With an absorption stored, armour and absorption are both answered, and
  // the loop drops both.
  const bool knownArmour = putKnownAnswers(typed, known, struck);
  AskedQuestions still{};
  for (HitQuestionId id : questionsAsked(typed)) {
    if (!isKnownAnswer(id, knownArmour)) still.ids[still.count++] = id;
  }
  return still;
}

}  // namespace skada
