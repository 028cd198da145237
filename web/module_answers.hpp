// The answers JavaScript hands the module: one number for each question of the hit's table
// (kHitQuestions, in the dialogue's order, named as the package names them), with which of them
// are given, and which the answers ask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "dialogue/hit_question_table.hpp"

namespace skada {

// The first answers, up to the location's, are all a blow needs to be located.
inline constexpr std::size_t kLocatingAnswers = std::size_t(HitQuestionId::subArea) + 1;

// The next question the answers ask whose answer is not given (bit i of `given` for question i),
// or -1 when every question they ask is answered.
int nextQuestion(const TypedAnswers& values, std::uint32_t given);
// The answers of the questions asked, in the order asked, up to the first that is not given.
std::vector<std::int32_t> askedAnswers(const TypedAnswers& values, std::uint32_t given);

}  // namespace skada
