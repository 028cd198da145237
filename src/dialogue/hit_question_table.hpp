// The questions of one hit as constant data, in the dialogue's order: each one's name, prompt,
// menu lines and which earlier answer asks it. The console's dialogue walks this table; the
// JavaScript module reads it, so that which question is asked when is written once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "rules/damage_types.hpp"
#include "rules/hit_answers.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

enum class HitQuestionId : std::uint8_t {
  damageType,
  lethal,
  location,
  area,
  subArea,
  armour,
  absorption,
  damage,
  diceCount,
  modifier,
  aimPoints,
  quickAttack,
  strength,
  toughness,
};
inline constexpr std::size_t kHitQuestionCount = 14;

// What asks a question: nothing (it is always asked), or the answer to an earlier one.
enum class AskedBy : std::uint8_t {
  always,
  lethalType,   // the earlier answer picks a damage type whose hits may be lethal attacks
  answerIs,     // the earlier answer is `value`
  atMostValue,  // the earlier answer is `value` or below
};

struct HitQuestion {
  HitQuestionId id;
  std::string_view name;  // the answer's name where answers are named (the JavaScript module)
  // The text before the menu or the answer. The armour question names the struck sub-area
  // between `prompt` and `afterSubArea`, or, where no sub-area is known yet, says `unlocated`.
  std::string_view prompt;
  std::string_view afterSubArea;
  std::string_view unlocated;
  std::span<const std::string_view> menu;  // lines printed after the prompt, empty for none
  AskedBy askedBy = AskedBy::always;
  HitQuestionId earlier = HitQuestionId::damageType;
  std::int32_t value = 0;
};

// The menus of the questions, one line each.
inline constexpr std::array<std::string_view, kDamageTypes.size()> kDamageTypeMenu = [] {
  std::array<std::string_view, kDamageTypes.size()> menu{};
  for (std::size_t i = 0; i < kDamageTypes.size(); ++i) menu[i] = kDamageTypes[i].menuText;
  return menu;
}();
inline constexpr std::array<std::string_view, 2> kLethalMenu = {"1: Använder inte dödande anfall.\n",
                                                                "2: Använder dödande anfall.\n"};
inline constexpr std::array<std::string_view, 5> kLocationMenu = {"1: Slumpa normalt\n", "2: Slumpa högt\n",
                                                                  "3: Slumpa lågt\n", "4: Välj träffområde\n",
                                                                  "5: Välj delområde\n"};
inline constexpr std::array<std::string_view, kBodyAreas> kAreaMenu = {
    "1: Huvud \n", "2: Vänster arm \n", "3: Höger arm \n", "4: Bröstkorg \n",
    "5: Buk \n",   "6: Vänster ben \n", "7: Höger ben \n",
};
inline constexpr std::array<std::string_view, 2> kArmourMenu = {"1: Ja\n", "2: Nej\n"};
inline constexpr std::array<std::string_view, 2> kAimPointsMenu = {"1: Utan målpunkter.\n", "2: Med målpunkter.\n"};
inline constexpr std::array<std::string_view, 2> kQuickAttackMenu = {
    "1. Använder inte kvickt anfall eller liknande.\n", "2. Använder kvickt anfall eller liknande.\n"};

// The location menu's answers that roll the location; 4 rolls on an area chosen from kAreaMenu.
inline constexpr std::int32_t kFirstRolledLocation = 1, kLocationOnTypedArea = 4, kTypedSubArea = 5;

// Each line of the area menu names its body area as the rules do: "N: <name> \n".
constexpr bool areaMenuNamesTheBodyAreas() {
  for (BodyArea area = body::kFirst; area <= body::kLast; ++area) {
    const std::string_view line = kAreaMenu[std::size_t(area - 1)];
    if (line.size() < 5 || line[0] != char('0' + area) || line.substr(1, 2) != ": " ||
        line.substr(3, line.size() - 5) != bodyAreaName(area) || !line.ends_with(" \n")) {
      return false;
    }
  }
  return true;
}
static_assert(areaMenuNamesTheBodyAreas());

inline constexpr std::array<HitQuestion, kHitQuestionCount> kHitQuestions = {{
    {.id = HitQuestionId::damageType, .name = "damageType", .prompt = {}, .afterSubArea = {}, .unlocated = {},
     .menu = kDamageTypeMenu},
    {.id = HitQuestionId::lethal, .name = "lethal", .prompt = {}, .afterSubArea = {}, .unlocated = {},
     .menu = kLethalMenu, .askedBy = AskedBy::lethalType, .earlier = HitQuestionId::damageType},
    {.id = HitQuestionId::location, .name = "location", .prompt = {}, .afterSubArea = {}, .unlocated = {},
     .menu = kLocationMenu},
    {.id = HitQuestionId::area, .name = "area", .prompt = {}, .afterSubArea = {}, .unlocated = {}, .menu = kAreaMenu,
     .askedBy = AskedBy::answerIs, .earlier = HitQuestionId::location, .value = kLocationOnTypedArea},
    {.id = HitQuestionId::subArea, .name = "subArea", .prompt = "Skriv in delområde: ", .afterSubArea = {},
     .unlocated = {}, .menu = {}, .askedBy = AskedBy::answerIs, .earlier = HitQuestionId::location,
     .value = kTypedSubArea},
    {.id = HitQuestionId::armour, .name = "armour", .prompt = "Finns det någon rustning på område ",
     .afterSubArea = "?\n", .unlocated = "Finns det någon rustning på området? Det slumpas för varje träff.\n",
     .menu = kArmourMenu},
    {.id = HitQuestionId::absorption, .name = "absorption", .prompt = "Absorbering: ", .afterSubArea = {},
     .unlocated = {}, .menu = {}, .askedBy = AskedBy::answerIs, .earlier = HitQuestionId::armour, .value = 1},
    {.id = HitQuestionId::damage, .name = "damage", .prompt = "Skriv in din skada (0 = slump): ", .afterSubArea = {},
     .unlocated = {}, .menu = {}},
    {.id = HitQuestionId::diceCount, .name = "diceCount", .prompt = "Skriv in antalet tärningar : ", .afterSubArea = {},
     .unlocated = {}, .menu = {}, .askedBy = AskedBy::atMostValue, .earlier = HitQuestionId::damage, .value = 0},
    {.id = HitQuestionId::modifier, .name = "modifier", .prompt = "Skriv in modifiering : ", .afterSubArea = {},
     .unlocated = {}, .menu = {}, .askedBy = AskedBy::atMostValue, .earlier = HitQuestionId::damage, .value = 0},
    {.id = HitQuestionId::aimPoints, .name = "aimPoints", .prompt = {}, .afterSubArea = {}, .unlocated = {},
     .menu = kAimPointsMenu},
    {.id = HitQuestionId::quickAttack, .name = "quickAttack", .prompt = {}, .afterSubArea = {}, .unlocated = {},
     .menu = kQuickAttackMenu},
    {.id = HitQuestionId::strength, .name = "strength", .prompt = "Försvararens styrka: ", .afterSubArea = {},
     .unlocated = {}, .menu = {}},
    {.id = HitQuestionId::toughness, .name = "toughness", .prompt = "Försvararens tålighet: ", .afterSubArea = {},
     .unlocated = {}, .menu = {}},
}};

// Each row stands at its own place, and is asked only by an answer before it.
constexpr bool questionsInOrder() {
  for (std::size_t i = 0; i < kHitQuestions.size(); ++i) {
    const HitQuestion& question = kHitQuestions[i];
    if (std::size_t(question.id) != i) return false;
    if (question.askedBy != AskedBy::always && std::size_t(question.earlier) >= i) return false;
  }
  return true;
}
static_assert(questionsInOrder());

constexpr const HitQuestion& hitQuestion(HitQuestionId id) { return kHitQuestions[std::size_t(id)]; }

// The answers of a hit as typed, one for each question; an unasked question's answer means
// nothing.
using TypedAnswers = std::array<std::int32_t, kHitQuestionCount>;

constexpr std::int32_t typedAnswer(const TypedAnswers& typed, HitQuestionId id) { return typed[std::size_t(id)]; }

// Whether `question` is asked, given the answers before it, and whether those are asked in turn.
constexpr bool isAsked(const HitQuestion& question, const TypedAnswers& typed) {
  if (question.askedBy == AskedBy::always) return true;
  const HitQuestion& earlier = hitQuestion(question.earlier);
  if (!isAsked(earlier, typed)) return false;
  const std::int32_t answer = typedAnswer(typed, question.earlier);
  switch (question.askedBy) {
    case AskedBy::always:
      return true;
    case AskedBy::lethalType: {
      const DamageType* type = damageTypeNumbered(answer);
      return type != nullptr && type->asksLethal;
    }
    case AskedBy::answerIs:
      return answer == question.value;
    case AskedBy::atMostValue:
      return answer <= question.value;
  }
  return false;
}
constexpr bool isAsked(HitQuestionId id, const TypedAnswers& typed) { return isAsked(hitQuestion(id), typed); }

// The questions a set of answers asks, in the dialogue's order.
struct AskedQuestions {
  std::array<HitQuestionId, kHitQuestionCount> ids{};
  std::size_t count = 0;

  constexpr const HitQuestionId* begin() const { return ids.data(); }
  constexpr const HitQuestionId* end() const { return ids.data() + count; }
};
constexpr AskedQuestions questionsAsked(const TypedAnswers& typed) {
  AskedQuestions asked;
  for (const HitQuestion& question : kHitQuestions) {
    if (isAsked(question, typed)) asked.ids[asked.count++] = question.id;
  }
  return asked;
}

// What the answers lead to: the menu answers read as the game has it (an answer a menu does not
// know stands for itself), and nothing of a question they do not ask.
constexpr HitAnswers hitAnswersFrom(const TypedAnswers& typed) {
  const auto asked = [&](HitQuestionId id) { return isAsked(id, typed) ? typedAnswer(typed, id) : 0; };
  HitAnswers answers;
  answers.damageType = asked(HitQuestionId::damageType);
  answers.lethalChoice = asked(HitQuestionId::lethal);
  const std::int32_t location = asked(HitQuestionId::location);
  answers.location.menuAnswer = location;
  if (location >= kFirstRolledLocation && location <= kLocationOnTypedArea) {
    answers.location.rolled = true;
    answers.location.rollMode = location - kFirstRolledLocation;
    if (location == kLocationOnTypedArea) answers.location.typedArea = asked(HitQuestionId::area);
  } else {
    answers.location.subArea = location == kTypedSubArea ? asked(HitQuestionId::subArea) : location;
  }
  answers.armourAnswer = asked(HitQuestionId::armour);
  answers.absorption = answers.armourAnswer == 1   ? asked(HitQuestionId::absorption)
                       : answers.armourAnswer == 2 ? 0
                                                   : answers.armourAnswer;
  answers.damage = {.typed = asked(HitQuestionId::damage),
                    .diceCount = asked(HitQuestionId::diceCount),
                    .modifier = asked(HitQuestionId::modifier)};
  answers.aimPointsAnswer = asked(HitQuestionId::aimPoints);
  answers.woundDie = answers.aimPointsAnswer == 1 ? 10 : answers.aimPointsAnswer == 2 ? 6 : answers.aimPointsAnswer;
  answers.quickAttackChoice = asked(HitQuestionId::quickAttack);
  answers.strength = asked(HitQuestionId::strength);
  answers.toughness = asked(HitQuestionId::toughness);
  return answers;
}

}  // namespace skada
