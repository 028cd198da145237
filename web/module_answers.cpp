#include "module_answers.hpp"

#include "rules/damage_types.hpp"

namespace skada {
namespace {

// Whether question `which` is asked, given the answers before it.
bool asked(std::size_t which, AnswerValues values) {
  switch (which) {
    case 1: {  // lethal
      const DamageType* type = damageTypeNumbered(values[0]);
      return type != nullptr && type->asksLethal;
    }
    case 3: return values[2] == 4;   // the body area, when the area is chosen
    case 4: return values[2] == 5;   // the sub-area, when it is chosen
    case 6: return values[5] == 1;   // the absorption, when there is armour
    case 8:                          // the dice and the modifier, when the damage is rolled
    case 9: return values[7] <= 0;
    default: return true;
  }
}

}  // namespace

int nextQuestion(AnswerValues values, std::uint32_t given) {
  for (std::size_t which = 0; which < kAnswerCount; ++which) {
    if (asked(which, values) && (given & (1u << which)) == 0) return int(which);
  }
  return -1;
}

std::vector<std::int32_t> askedAnswers(AnswerValues values, std::uint32_t given) {
  std::vector<std::int32_t> answers;
  for (std::size_t which = 0; which < kAnswerCount; ++which) {
    if (!asked(which, values)) continue;
    if ((given & (1u << which)) == 0) break;
    answers.push_back(values[which]);
  }
  return answers;
}

}  // namespace skada
