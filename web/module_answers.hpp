// The answers JavaScript hands the module: one number for each question a hit may ask, in the
// dialogue's order, named as the package names them, and which of them the answers ask.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace skada {

inline constexpr std::array<std::string_view, 14> kAnswerNames = {
    "damageType", "lethal", "location", "area",      "subArea",     "armour",   "absorption",
    "damage",     "diceCount", "modifier", "aimPoints", "quickAttack", "strength", "toughness"};
inline constexpr std::size_t kAnswerCount = kAnswerNames.size();
// The first answers, up to the location's, are all a blow needs to be located.
inline constexpr std::size_t kLocatingAnswers = 5;

using AnswerValues = std::span<const std::int32_t, kAnswerCount>;

// The next question the answers ask whose answer is not given (bit i of `given` for answer i),
// or -1 when every question they ask is answered.
int nextQuestion(AnswerValues values, std::uint32_t given);
// The answers of the questions asked, in the order asked, up to the first that is not given.
std::vector<std::int32_t> askedAnswers(AnswerValues values, std::uint32_t given);

}  // namespace skada
