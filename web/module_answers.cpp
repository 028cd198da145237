/*
 * Both functions walk the asked questions in order and stop at the first whose bit in the mask is
 * clear.
 */
#include "module_answers.hpp"

namespace skada {

int nextQuestion(const TypedAnswers& values, std::uint32_t given) {
  for (HitQuestionId id : questionsAsked(values)) {
    // Clear bits of questions not asked have no effect.
    if ((given & (1u << std::size_t(id))) == 0) return int(id);
  }
  return -1;
}

std::vector<std::int32_t> askedAnswers(const TypedAnswers& values, std::uint32_t given) {
  std::vector<std::int32_t> answers;
  for (HitQuestionId id : questionsAsked(values)) {
    if ((given & (1u << std::size_t(id))) == 0) break;
    answers.push_back(typedAnswer(values, id));
  }
  return answers;
}

}  // namespace skada
