// Which questions a hit's answers ask, and what they lead to: the names in order worked out by
// hand from the dialogue's rules, checked against the console's own dialogue, which must take
// exactly those answers, one a line, and reach the same meaning.
#include "dialogue/hit_question_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/hit_questions.hpp"
#include "support/console_fixture.hpp"

namespace skada {
namespace {

using testing::TestConsole;

// Answers in the table's order: damage type, lethal, location, area, sub-area, armour,
// absorption, damage, dice, modifier, aim points, quick attack, strength, toughness.
struct AskedCase {
  TypedAnswers typed;
  std::vector<std::string> asked;
};

const std::vector<AskedCase> kAskedCases = {
    // A cut asks the lethal question; armour yes asks the absorption; a typed damage asks no dice.
    {{1, 2, 1, 6, 9, 1, 3, 12, 4, 5, 1, 1, 10, 10},
     {"damageType", "lethal", "location", "armour", "absorption", "damage", "aimPoints", "quickAttack", "strength",
      "toughness"}},
    // A crush on a chosen area, no armour, damage 0: the dice and the modifier.
    {{2, 2, 4, 6, 9, 2, 3, 0, 4, 5, 2, 2, 10, 10},
     {"damageType", "location", "area", "armour", "damage", "diceCount", "modifier", "aimPoints", "quickAttack",
      "strength", "toughness"}},
    // A stab on a typed sub-area, a negative damage: dice and modifier too.
    {{3, 2, 5, 6, 9, 2, 3, -3, 4, 5, 1, 1, 10, 10},
     {"damageType", "location", "subArea", "armour", "damage", "diceCount", "modifier", "aimPoints", "quickAttack",
      "strength", "toughness"}},
    // A type the menu does not know, a location answer that is the sub-area itself, an armour
    // answer that is the absorption itself: none of them asks more.
    {{7, 2, 9, 6, 9, 5, 3, 1, 4, 5, 1, 1, 10, 10},
     {"damageType", "location", "armour", "damage", "aimPoints", "quickAttack", "strength", "toughness"}},
    // A high roll asks no area; lethal on a cut with a damage of 1 asks no dice.
    {{1, 1, 2, 6, 9, 2, 3, 1, 4, 5, 1, 1, 10, 10},
     {"damageType", "lethal", "location", "armour", "damage", "aimPoints", "quickAttack", "strength", "toughness"}},
};

TEST(HitQuestionTable, TheAnswersAskTheirQuestionsInOrder) {
  for (const AskedCase& c : kAskedCases) {
    std::vector<std::string> names;
    for (HitQuestionId id : questionsAsked(c.typed)) names.emplace_back(hitQuestion(id).name);
    EXPECT_EQ(names, c.asked) << c.asked.size();
  }
}

TEST(HitQuestionTable, TheConsoleDialogueTakesExactlyTheAskedAnswers) {
  for (const AskedCase& c : kAskedCases) {
    std::string lines;
    for (HitQuestionId id : questionsAsked(c.typed)) lines += std::to_string(typedAnswer(c.typed, id)) + "\n";
    TestConsole console(lines);
    Dialogue dialogue(console.console());
    HitAnswers answers;
    ASSERT_TRUE(askHitToDrawEachTime(dialogue, answers)) << lines;
    std::int32_t more = 0;
    EXPECT_EQ(console.console().in.readNumber(more), ReadResult::endOfInput) << lines;
    const HitAnswers meant = hitAnswersFrom(c.typed);
    EXPECT_EQ(answers.damageType, meant.damageType) << lines;
    EXPECT_EQ(answers.lethalChoice, meant.lethalChoice) << lines;
    EXPECT_EQ(answers.location.rolled, meant.location.rolled) << lines;
    EXPECT_EQ(answers.location.subArea, meant.location.subArea) << lines;
    EXPECT_EQ(answers.location.typedArea, meant.location.typedArea) << lines;
    EXPECT_EQ(answers.absorption, meant.absorption) << lines;
    EXPECT_EQ(answers.damage.typed, meant.damage.typed) << lines;
    EXPECT_EQ(answers.damage.diceCount, meant.damage.diceCount) << lines;
    EXPECT_EQ(answers.damage.modifier, meant.damage.modifier) << lines;
    EXPECT_EQ(answers.woundDie, meant.woundDie) << lines;
    EXPECT_EQ(answers.quickAttackChoice, meant.quickAttackChoice) << lines;
    EXPECT_EQ(answers.strength, meant.strength) << lines;
    EXPECT_EQ(answers.toughness, meant.toughness) << lines;
  }
}

// What each answer leads to, and that an unasked question's answer leads to nothing.
TEST(HitQuestionTable, TheAnswersMeanWhatTheMenusSay) {
  const HitAnswers cut = hitAnswersFrom(kAskedCases[0].typed);
  EXPECT_EQ(cut.lethalChoice, 2);
  EXPECT_TRUE(cut.location.rolled);
  EXPECT_EQ(cut.location.rollMode, 0);
  EXPECT_EQ(cut.location.typedArea, std::nullopt);  // the area typed, not asked
  EXPECT_EQ(cut.absorption, 3);
  EXPECT_EQ(cut.damage.diceCount, 0);  // typed damage: the dice typed, not asked
  EXPECT_EQ(cut.woundDie, 10);

  const HitAnswers crush = hitAnswersFrom(kAskedCases[1].typed);
  EXPECT_EQ(crush.lethalChoice, 0);
  EXPECT_EQ(crush.location.rollMode, 3);
  EXPECT_EQ(crush.location.typedArea, 6);
  EXPECT_EQ(crush.absorption, 0);
  EXPECT_EQ(crush.damage.diceCount, 4);
  EXPECT_EQ(crush.damage.modifier, 5);
  EXPECT_EQ(crush.woundDie, 6);
  EXPECT_EQ(crush.quickAttackChoice, 2);

  const HitAnswers stab = hitAnswersFrom(kAskedCases[2].typed);
  EXPECT_FALSE(stab.location.rolled);
  EXPECT_EQ(stab.location.subArea, 9);
  EXPECT_EQ(stab.location.menuAnswer, 5);

  const HitAnswers unknown = hitAnswersFrom(kAskedCases[3].typed);
  EXPECT_FALSE(unknown.location.rolled);
  EXPECT_EQ(unknown.location.subArea, 9);  // the location answer itself
  EXPECT_EQ(unknown.armourAnswer, 5);
  EXPECT_EQ(unknown.absorption, 5);  // the armour answer itself

  TypedAnswers ownDie = kAskedCases[0].typed;
  ownDie[std::size_t(HitQuestionId::aimPoints)] = 8;
  EXPECT_EQ(hitAnswersFrom(ownDie).woundDie, 8);  // an aim-points answer the menu does not know
  EXPECT_EQ(hitAnswersFrom(kAskedCases[4].typed).location.rollMode, 1);
}

}  // namespace
}  // namespace skada
