// Whole consultations with forced chance elements: the questions, the screen clearing, the
// summary, the wound stage, the knockback and the reminder, as the game master sees them.
#include "program/consultation.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/console_fixture.hpp"
#include "support/scripted_chance.hpp"

namespace skada {
namespace {

using testing::ScriptedChance;
using testing::TestConsole;

struct Consulted {
  ConsultationEnd end;
  std::string text;
};

// The answers are the whole of the input, read in the order the questions come. Passing chance by
// reference lets a test look afterwards at which dice were asked for.
Consulted consult(std::string_view answers, ScriptedChance& chance) {
  TestConsole console(answers);
  ConsultationEnd end = runConsultation(console.console(), chance);
  return {end, console.text()};
}

// For runs that need no scripted draw; the damage type, the location or the amount of damage then
// has to keep the chance elements out.
Consulted consult(std::string_view answers) {
  ScriptedChance chance;
  return consult(answers, chance);
}

// The report: everything after the last screen clearing.
std::string report(const Consulted& run) { return run.text.substr(run.text.rfind("<CLS>") + 5); }

const std::string kDamageTypeMenu = "1: Huggskada \n2: Krossskada \n3: Stickskada \n";
const std::string kLethalMenu = "1: Använder inte dödande anfall.\n2: Använder dödande anfall.\n";
const std::string kLocationMenu =
    "1: Slumpa normalt\n2: Slumpa högt\n3: Slumpa lågt\n4: Välj träffområde\n5: Välj delområde\n";
const std::string kAimMenu = "1: Utan målpunkter.\n2: Med målpunkter.\n";
const std::string kQuickMenu =
    "1. Använder inte kvickt anfall eller liknande.\n2. Använder kvickt anfall eller liknande.\n";

TEST(Consultation, AWholeLethalCutToTheSkull) {
  ScriptedChance chance;
  chance.areaDraws = {1};  // Huvud
  chance.subAreaDraws = {5};  // Skalle
  chance.woundRolls = {3, 7, 10, 1};
  chance.diceSums = {13};  // severing: 4 + 1 lethal - 3 for the skull = 2 dice, above strength 12
  // The answers in order: cutting, lethal attack, normal random location, no armour, 45 damage, no
  // aim points, no quick attack, strength 12, toughness 10. 45 damage makes U 5 and four wound
  // rolls. The knockback fits what 45 has over 12 + 10, cut to whole fives, plus one: 23 / 5 = 4,
  // so 5 m.
  Consulted run = consult("1\n2\n1\n2\n45\n1\n1\n12\n10\n", chance);
  EXPECT_EQ(run.end, ConsultationEnd::done);
  EXPECT_EQ(run.text,
            kDamageTypeMenu + "<CLS>" + kLethalMenu + "<CLS>" + kLocationMenu + "<CLS><CLS>" +
                "Finns det någon rustning på område Skalle?\n1: Ja\n2: Nej\n<CLS><CLS>"
                "Skriv in din skada (0 = slump): " + kAimMenu + "<CLS>" + kQuickMenu + "<CLS>" +
                "Försvararens styrka: Försvararens tålighet: <CLS><CLS>"
                "Delområde : Skalle\nTotal skada: 45\nReducerad skada: 45\n"
                "Kraftig blödning. \n"
                "Jack i kraniet. \n"
                "Långt sår: Kraftigt ärr.\n"
                "Hjärna: Rollspelersonens hjärna har skadats vilket kan ge upphov till extremt allvaliga biverkningar.\n"
                "Det finns dock en liten chans att rollpersonen överlever.\n"
                "Skalle är av.\n"
                "Trauma        : 615\nSmärta        : 45\nBlödningstakt : 40\n"
                "Försvararen flyger bak 5m. Och faller till marken.\n"
                "Kom ihåg utmattning! \n");
  EXPECT_EQ(chance.diceAsked, (std::vector<std::string>{"avhuggning x2"}));
}

TEST(Consultation, LocationAnswersLeadToTheirSubArea) {
  struct Case {
    const char* answers;  // after the damage type 2, so no lethal-attack question
    std::string locationScreen;
    const char* subAreaName;
  };
  // 1 to 3 draw the sub-area, 4 asks for the area and draws only within it, and 5 asks for the
  // sub-area's number. A number outside the menu is itself the sub-area, so 6 is the left upper
  // arm, while 0 and 27 match none and show the error name.
  const Case cases[] = {
      {"1\n", kLocationMenu + "<CLS><CLS>", "Höger fot"},  // draws 0 and 0
      {"2\n", kLocationMenu + "<CLS><CLS>", "Bröstkorg"},  // high roll, ten
      {"3\n", kLocationMenu + "<CLS><CLS>", "Höger fot"},  // low roll, ten
      {"4\n5\n", kLocationMenu +
                     "<CLS>1: Huvud \n2: Vänster arm \n3: Höger arm \n4: Bröstkorg \n5: Buk \n6: Vänster ben \n"
                     "7: Höger ben \n<CLS>",
       "Underliv"},
      {"5\n22\n", kLocationMenu + "Skriv in delområde: <CLS>", "Höger knä"},
      {"6\n", kLocationMenu + "<CLS>", "Vänster överarm"},
      {"0\n", kLocationMenu + "<CLS>", "FEL!!!!!!!"},
      {"27\n", kLocationMenu + "<CLS>", "FEL!!!!!!!"},
  };
  for (const Case& c : cases) {
    ScriptedChance chance;
    std::string answers = c.answers;
    // This looks at the first character only, so "0" and "27" get draws as well. They go unused,
    // and this test does not demand an empty script.
    if (answers[0] <= '4') {
      chance.areaDraws = {0};
      chance.subAreaDraws = {0};
    }
    // Five damage is below ten, so the crushing wound stage makes no rolls and the script needs
    // none.
    Consulted run = consult("2\n" + answers + "2\n5\n1\n1\n10\n10\n", chance);
    std::string expectedStart = kDamageTypeMenu + "<CLS>" + c.locationScreen +
                                "Finns det någon rustning på område " + c.subAreaName + "?\n";
    EXPECT_EQ(run.text.substr(0, expectedStart.size()), expectedStart) << c.answers;
    EXPECT_NE(run.text.find(std::string("Delområde : ") + c.subAreaName + "\n"), std::string::npos) << c.answers;
  }
}

TEST(Consultation, ANumberTheMenuDoesNotKnowIsTheSubArea) {
  Consulted none = consult("3\n0\n2\n25\n1\n1\n10\n10\n");
  EXPECT_EQ(report(none),
            "Delområde : FEL!!!!!!!\nTotal skada: 25\nReducerad skada: 25\n"
            "Trauma        : 0\nSmärta        : 0\nBlödningstakt : 0\n"
            "Försvararen flyger bak 2m. Och faller till marken.\nKom ihåg utmattning! \n");
}

TEST(Consultation, ArmourAnswersGiveTheAbsorption) {
  struct Case {
    const char* armour;
    const char* screens;
    int reduced;
  };
  // Of these answers only 1 leads to the question about absorption, and 2 means none. The others
  // are taken as the absorption itself: 7 leaves 12 - 7 = 5, and -3 adds, 12 + 3 = 15.
  const Case cases[] = {
      {"1\n4\n", "1: Ja\n2: Nej\n<CLS>Absorbering: <CLS>", 8},
      {"2\n", "1: Ja\n2: Nej\n<CLS><CLS>", 12},
      {"0\n", "1: Ja\n2: Nej\n<CLS><CLS>", 12},
      {"7\n", "1: Ja\n2: Nej\n<CLS><CLS>", 5},
      {"-3\n", "1: Ja\n2: Nej\n<CLS><CLS>", 15},
  };
  for (const Case& c : cases) {
    Consulted run = consult(std::string("4\n6\n") + c.armour + "12\n1\n1\n10\n10\n");
    EXPECT_NE(run.text.find(std::string(c.screens) + "Skriv in din skada"), std::string::npos) << c.armour;
    EXPECT_NE(run.text.find("Total skada: 12\nReducerad skada: " + std::to_string(c.reduced) + "\n"),
              std::string::npos)
        << c.armour;
  }
}

TEST(Consultation, DamageDiceModifierAndQuickAttack) {
  struct Case {
    const char* damage;  // the damage answers, then the quick-attack answer
    std::int64_t diceSum;
    const char* prompts;
    int total;
  };
  // A damage answer of zero or less asks for dice and a modifier and is itself part of the sum: -2
  // + 11 - 1 = 8. A quick attack then halves the total toward zero, so 7 becomes 3, -7 becomes -3
  // and 1 becomes 0.
  const Case cases[] = {
      {"12\n1\n", 0, "Skriv in din skada (0 = slump): 1: Utan", 12},
      {"0\n0\n4\n1\n", 0, "Skriv in din skada (0 = slump): Skriv in antalet tärningar : Skriv in modifiering : 1: Utan", 4},
      {"-2\n0\n0\n1\n", 0, "Skriv in antalet tärningar : Skriv in modifiering : 1: Utan", -2},
      {"0\n3\n2\n1\n", 11, "Skriv in modifiering : 1: Utan", 13},
      {"-2\n3\n-1\n1\n", 11, "Skriv in modifiering : 1: Utan", 8},
      {"7\n2\n", 0, "", 3},
      {"-7\n0\n0\n2\n", 0, "", -3},
      {"1\n2\n", 0, "", 0},
  };
  for (const Case& c : cases) {
    ScriptedChance chance;
    // Zero dice take no sum from the script, so the rows with a sum of 0 have to leave it empty to
    // pass the exhausted check below.
    if (c.diceSum != 0) chance.diceSums = {c.diceSum};
    std::string answers = c.damage;
    // Insert the aim-points answer before the quick-attack answer (the last one).
    std::size_t quick = answers.rfind('\n', answers.size() - 2) + 1;
    answers.insert(quick, "1\n");
    Consulted run = consult("4\n6\n2\n" + answers + "100\n100\n", chance);
    EXPECT_NE(run.text.find(c.prompts), std::string::npos) << c.damage;
    EXPECT_NE(run.text.find("Total skada: " + std::to_string(c.total) + "\n"), std::string::npos) << c.damage;
    EXPECT_TRUE(chance.exhausted()) << c.damage;
  }
}

TEST(Consultation, AimPointsSetTheWoundDie) {
  // 1 and 2 stand for dice of 10 and 6, and the other answers are the die itself, even a negative
  // one. 15 damage makes a single roll, so each row sees one die.
  for (auto [answer, die] : {std::pair{"1", 10}, std::pair{"2", 6}, std::pair{"3", 3}, std::pair{"-4", -4}}) {
    ScriptedChance chance;
    chance.woundRolls = {9};
    consult(std::string("2\n6\n2\n15\n") + answer + "\n1\n100\n100\n", chance);
    EXPECT_EQ(chance.woundDice, (std::vector<std::int32_t>{die})) << answer;
  }
}

TEST(Consultation, KnockbackFromTheTotalDamage) {
  struct Case {
    const char* armour;             // the armour answer, and the absorption after a 1
    const char* damageAndDefender;  // damage, aim, quick, strength, toughness
    const char* line;
  };
  // The rows fit one pattern, with S as strength plus toughness. Total damage above S throws the
  // defender (damage - S) / 5 + 1 metres: 30 against 22 gives 8 / 5 + 1 = 2. Above half of S it
  // shoves, measured from that half: 22 gives 11 / 5 + 1 = 3. At exactly half, 11, nothing
  // happens.
  const Case cases[] = {
      {"7\n", "30\n1\n1\n12\n10\n", "Försvararen flyger bak 2m. Och faller till marken.\n"},
      {"7\n", "22\n1\n1\n12\n10\n", "Försvararen knuffas tillbaka 3m. I öppningsavstånd.\n"},
      {"7\n", "11\n1\n1\n12\n10\n", ""},
      {"7\n", "1\n1\n1\n0\n1\n", "Försvararen knuffas tillbaka 1m. I öppningsavstånd.\n"},
      // Armour does not lessen the knockback: 30 through absorption 20 (reduced to 10) still throws.
      {"1\n20\n", "30\n1\n1\n12\n10\n", "Försvararen flyger bak 2m. Och faller till marken.\n"},
  };
  for (const Case& c : cases) {
    // Damage type 4 has no wound stage: the knockback follows the summary directly.
    Consulted run = consult(std::string("4\n6\n") + c.armour + c.damageAndDefender);
    // Cuts the report after the line with the reduced damage, so that what is left is only the
    // knockback and the reminder.
    std::string afterSummary = report(run).substr(report(run).find("Reducerad skada: "));
    afterSummary = afterSummary.substr(afterSummary.find('\n') + 1);
    EXPECT_EQ(afterSummary, std::string(c.line) + "Kom ihåg utmattning! \n") << c.damageAndDefender;
  }
  // The comparison above cuts this figure away, so the armour row is run again to show that the
  // absorption did take effect.
  const std::string throughArmour = report(consult("4\n6\n1\n20\n30\n1\n1\n12\n10\n"));
  EXPECT_NE(throughArmour.find("Reducerad skada: 10\n"), std::string::npos) << throughArmour;
}

TEST(Consultation, OtherDamageTypesAskNoLethalQuestionAndHaveNoWoundStage) {
  for (const char* type : {"2", "3", "4", "0", "-1"}) {
    ScriptedChance chance;
    // Only types 2 and 3 use this roll; the others leave it, so this test does not check that the
    // script is spent.
    chance.woundRolls = {8};
    Consulted run = consult(std::string(type) + "\n6\n2\n15\n1\n1\n10\n10\n", chance);
    EXPECT_EQ(run.text.find("dödande"), std::string::npos) << type;
    if (std::string(type) == "2" || std::string(type) == "3") continue;
    EXPECT_EQ(report(run),
              "Delområde : Vänster överarm\nTotal skada: 15\nReducerad skada: 15\n"
              "Försvararen knuffas tillbaka 2m. I öppningsavstånd.\nKom ihåg utmattning! \n")
        << type;
  }
}

TEST(Consultation, ABadAnswerIsAskedAgainAndChangesNothingElse) {
  const std::string good = "4\n6\n2\n12\n1\n1\n12\n10\n";
  Consulted clean = consult(good);
  struct Case {
    const char* answers;
    const char* repeated;  // the question asked again
  };
  const Case cases[] = {
      {"Huggskada\n4\n6\n2\n12\n1\n1\n12\n10\n", "1: Huggskada \n2: Krossskada \n3: Stickskada \n"},
      {"4\n6\n-\n2\n12\n1\n1\n12\n10\n", "Finns det någon rustning på område Vänster överarm?\n1: Ja\n2: Nej\n"},
      {"4\n6\n2\n99999999999\n12\n1\n1\n12\n10\n", "Skriv in din skada (0 = slump): "},
      {"4\n6\n2\n12\n1\n1\nstark\n12\n10\n", "Försvararens styrka: "},
  };
  for (const Case& c : cases) {
    Consulted run = consult(c.answers);
    // Taking out the notice and the repeated question has to leave exactly the clean run. This
    // also shows that the question comes back without another screen clearing and that the earlier
    // answers stand.
    std::string notice = std::string("Svara med ett heltal.\n") + c.repeated;
    std::size_t at = run.text.find(notice);
    ASSERT_NE(at, std::string::npos) << c.answers;
    EXPECT_EQ(run.text.substr(0, at) + run.text.substr(at + notice.size()), clean.text) << c.answers;
  }
  // An empty line is only white space: no notice at all.
  EXPECT_EQ(consult("4\n\n\n6\n2\n12\n1\n1\n12\n10\n").text, clean.text);
  // Several answers on one line.
  EXPECT_EQ(consult("4 6 2 12\n1 1 12 10\n").text, clean.text);
}

TEST(Consultation, TheEndOfInputStopsWithoutAReport) {
  // The last two stop at the toughness, the first by giving nothing and the second with an answer
  // that is no number. The summary waits for the last answer, so none is printed.
  for (const char* answers : {"", "1\n", "4\n6\n2\n12\n1\n1\n12\n", "4\n6\n2\n12\n1\n1\n12\nx"}) {
    Consulted run = consult(answers);
    EXPECT_EQ(run.end, ConsultationEnd::inputEnded) << answers;
    EXPECT_EQ(run.text.find("Delområde"), std::string::npos) << answers;
  }
}

TEST(Consultation, AnswersAtTheEdgesOfTheirRangeDoNotWrap) {
  struct Case {
    const char* answers;
    const char* report;
  };
  // In the first two rows strength plus toughness is -4294967296, so the knockback works from
  // 2147483647 + 4294967296 = 6442450943, and 6442450943 / 5 + 1 = 1288490189. Both sums are
  // outside 32 bits. In the second row the wound die of 0 also spares the test some 429 million
  // wound rolls.
  const Case cases[] = {
      // 2147483647 through an absorption of -2147483648, strength and toughness at the extremes.
      {"4\n0\n-2147483648\n2147483647\n1\n1\n-2147483648\n-2147483648\n",
       "Delområde : FEL!!!!!!!\nTotal skada: 2147483647\nReducerad skada: 4294967295\n"
       "Försvararen flyger bak 1288490189m. Och faller till marken.\nKom ihåg utmattning! \n"},
      // The same onto the skull, crushing, with no wound rolls (die 0): U = 429496730, and the
      // skull's base amounts are 2U, 3U and none.
      {"2\n5\n2\n-2147483648\n2147483647\n0\n1\n-2147483648\n-2147483648\n",
       "Delområde : Skalle\nTotal skada: 2147483647\nReducerad skada: 4294967295\n"
       "Trauma        : 858993460\nSmärta        : 1288490190\nBlödningstakt : 0\n"
       "Försvararen flyger bak 1288490189m. Och faller till marken.\nKom ihåg utmattning! \n"},
      // Damage -2^31 and modifier -2^31 halved by a quick attack to -2^31, less an absorption of
      // 2^31 - 1: U = -429496728; strength and toughness 2^31 - 1 leave no knockback.
      {"2\n5\n2\n2147483647\n-2147483648\n0\n-2147483648\n0\n2\n2147483647\n2147483647\n",
       "Delområde : Skalle\nTotal skada: -2147483648\nReducerad skada: -4294967295\n"
       "Trauma        : -858993456\nSmärta        : -1288490184\nBlödningstakt : 0\nKom ihåg utmattning! \n"},
  };
  for (const Case& c : cases) {
    ScriptedChance chance;
    EXPECT_EQ(report(consult(c.answers, chance)), c.report) << c.answers;
  }
}

}  // namespace
}  // namespace skada
