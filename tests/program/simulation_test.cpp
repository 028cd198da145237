// Many hits with the same answers: summaries counted by hand from small scripted runs, the
// dialogue's own words for a rolled location, the progress line, and one simulated hit giving
// the figures of the single report of the same seed.
#include "program/simulation.hpp"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "dialogue/dialogue.hpp"
#include "dialogue/hit_questions.hpp"
#include "listeners/hit_statistics.hpp"
#include "program/command_line.hpp"
#include "rules/damage_types.hpp"
#include "rules/drawn_chance.hpp"
#include "rules/hit_steps.hpp"
#include "rules/random_source.hpp"
#include "rules/resolve_hit.hpp"
#include "support/console_fixture.hpp"
#include "support/scripted_chance.hpp"

namespace skada {
namespace {

using testing::ScriptedChance;
using testing::TestConsole;

std::string summaryOf(const HitStatistics& statistics, const HitAnswers& answers) {
  StringSink sink;
  Output out(sink);
  statistics.print(out, answers);
  out.flush();
  return sink.text;
}

TEST(Simulation, FourCrushingBlowsToTheSkullCountedByHand) {
  // Typed sub-area 2, damage 20: U = 3, two rolls a hit, base 6 trauma and 9 pain. Strength and
  // toughness 10: 20 is not above 20 but above 10, so every hit pushes.
  HitAnswers answers;
  answers.damageType = 2;
  answers.location = {.rolled = false, .rollMode = 0, .typedArea = std::nullopt, .subArea = 2};
  answers.damage.typed = 20;
  answers.woundDie = 10;
  answers.quickAttackChoice = 1;
  answers.strength = 10;
  answers.toughness = 10;
  ScriptedChance chance;
  // Hit 1: brain (+60 trauma, +3 bleeding), strong pain (+9 pain): 66, 18, 3.
  // Hit 2: cracked skull (+9, +6), bleeding (+3 pain, +3 bleeding): 15, 18, 3.
  // Hit 3: strong pain twice: 6, 27, 0.   Hit 4: ear (+15 pain, +6 bleeding), bleeding: 6, 27, 9.
  chance.woundRolls = {1, 7, 3, 9, 7, 8, 6, 10};
  HitStatistics statistics(false, false);
  for (int hit = 0; hit < 4; ++hit) EXPECT_EQ(resolveHit(chance, statistics, answers), HitEnd::done);
  EXPECT_TRUE(chance.exhausted());
  // Trauma 6, 6, 15, 66; pain 18, 18, 27, 27; bleeding 0, 3, 3, 9. Nearest rank of 4 values:
  // the 10th percentile is the 1st, the median the 2nd, the 90th the 4th.
  EXPECT_EQ(summaryOf(statistics, answers),
            "Utfall av 4 träffar\n"
            "Träffen: krossskada, delområde Skalle, ingen rustning, skada 20, utan målpunkter, inget kvickt anfall, "
            "styrka 10, tålighet 10\n"
            "Delområde : Skalle\n"
            "Trauma        : medel 23,25, median 6, 10:e percentilen 6, 90:e percentilen 66, högst 66\n"
            "Smärta        : medel 22,50, median 18, 10:e percentilen 18, 90:e percentilen 27, högst 27\n"
            "Blödningstakt : medel 3,75, median 3, 10:e percentilen 0, 90:e percentilen 9, högst 9\n"
            "Flyger bak: 0,0 %\n"
            "Knuffas tillbaka: 100,0 %\n"
            "Sår, andel av träffarna där de kom upp:\n"
            "   50,0 %  Stark smärta.\n"
            "   50,0 %  Blödning.\n"
            "   25,0 %  Hjärna: Rollspelersonens hjärna har skadats vilket kan ge upphov till extremt allvaliga "
            "biverkningar. Det finns dock en liten chans att rollpersonen överlever.\n"
            "   25,0 %  Krossad skalle. Skallbenet sprucket\n"
            "   25,0 %  Öra: Hör -1.\n");
}

TEST(Simulation, ThreeCutsToRolledLocationsCountedByHand) {
  // No lethal attack, normal roll, damage 25: U = 3, two rolls and 2 severing dice a hit.
  // Strength 10, toughness 10: 25 is above 20, every hit throws.
  HitAnswers answers;
  answers.damageType = 1;
  answers.lethalChoice = 1;
  answers.location = {.rolled = true, .rollMode = 0, .typedArea = std::nullopt, .subArea = 0};
  answers.damage.typed = 25;
  answers.woundDie = 10;
  answers.quickAttackChoice = 1;
  answers.strength = 10;
  answers.toughness = 10;
  ScriptedChance chance;
  // Hit 1: area 9 (Vänster ben), sub-area 3: Vänster lår, base 3, 3, 3. Roll 2: long bone, 2
  //   dice, 9 holds (+3, +3); roll 5: flesh wound (+3, +3); severing 1 die, 11: cut off
  //   (+20, +20, +20). Tally 29, 29, 23.
  // Hit 2: area 3 (Vänster arm), sub-area 1: Vänster skuldra, base 3, 6, 3. Rolls 3 and 4: long
  //   bone, 3 dice each, 14 breaks, 5 holds (+3, +3 each); severing 1 die, 4: nothing. 9, 12, 3.
  // Hit 3: area 7: Bröstkorg, no sub-area draw, base 6, 3, 3. Roll 8: flesh wound (+3, +3),
  //   roll 9: long cut (+3 pain); severing 2 - 3 dice: none, sum 0. Tally 9, 9, 3.
  chance.areaDraws = {9, 3, 7};
  chance.subAreaDraws = {3, 1};
  chance.woundRolls = {2, 5, 3, 4, 8, 9};
  chance.diceSums = {9, 11, 14, 5, 4};
  HitStatistics statistics(true, true);
  for (int hit = 0; hit < 3; ++hit) EXPECT_EQ(resolveHit(chance, statistics, answers), HitEnd::done);
  EXPECT_TRUE(chance.exhausted());
  EXPECT_EQ(chance.diceAsked, (std::vector<std::string>{"Benpipa x2", "avhuggning x1", "Benpipa x3", "Benpipa x3",
                                                        "avhuggning x1", "avhuggning x-1"}));
  // Trauma 9, 9, 29 (47 / 3); pain 9, 12, 29 (50 / 3); bleeding 3, 3, 23 (29 / 3).
  EXPECT_EQ(summaryOf(statistics, answers),
            "Utfall av 3 träffar\n"
            "Träffen: huggskada, inte dödande anfall, träffområdet slumpas normalt, ingen rustning, skada 25, "
            "utan målpunkter, inget kvickt anfall, styrka 10, tålighet 10\n"
            "Trauma        : medel 15,67, median 9, 10:e percentilen 9, 90:e percentilen 29, högst 29\n"
            "Smärta        : medel 16,67, median 12, 10:e percentilen 9, 90:e percentilen 29, högst 29\n"
            "Blödningstakt : medel 9,67, median 3, 10:e percentilen 3, 90:e percentilen 23, högst 23\n"
            "Benbrott, andel av träffarna:\n"
            "  Benpipa: bröts i 33,3 %, prövades i 66,7 %\n"
            "Något höggs av: 33,3 %\n"
            "Flyger bak: 100,0 %\n"
            "Knuffas tillbaka: 0,0 %\n"
            "Träffade delområden:\n"
            "  Vänster skuldra: 33,3 %\n"
            "  Bröstkorg: 33,3 %\n"
            "  Vänster lår: 33,3 %\n"
            "Sår, andel av träffarna där de kom upp:\n"
            "   66,7 %  Köttsår.\n"
            "   33,3 %  Långt sår: Kraftigt ärr.\n");
}

TEST(Simulation, PercentilesMeansAndSharesRoundAsStated) {
  ValueCounts values;
  for (int v : {-7, 0, 5000, 3, 3, 3, 3, 3, 3, 1}) values.add(v);  // a negative, a tabled and a large value
  EXPECT_EQ(values.percentile(10), -7);
  EXPECT_EQ(values.percentile(50), 3);  // 5th of -7, 0, 1, 3, 3, 3, 3, 3, 3, 5000
  EXPECT_EQ(values.percentile(90), 3);  // 9th
  EXPECT_EQ(values.maximum(), 5000);
  ValueCounts rising;  // the table grows as larger values come, up to its last entry
  for (int v : {1, 2000, 100, 4095}) rising.add(v);
  EXPECT_EQ(rising.percentile(50), 100);
  EXPECT_EQ(rising.percentile(75), 2000);
  EXPECT_EQ(rising.maximum(), 4095);
  ValueCounts negatives;
  for (int v : {-5, -9}) negatives.add(v);
  EXPECT_EQ(negatives.maximum(), -5);
  EXPECT_EQ(negatives.percentile(50), -9);

  // Means round half away from zero, shares half up: trauma -1 / 8 = -0,125, pain 1 / 8, one
  // throw in 8 hits is 12,5 %, one push in 2000 would be 0,05 %.
  HitStatistics statistics(false, false);
  for (int hit = 0; hit < 8; ++hit) {
    statistics.struck({.subArea = 3, .totalDamage = 0, .reducedDamage = 0});
    statistics.tallied({hit == 0 ? -1 : 0, hit == 1 ? 1 : 0, 0});
    if (hit == 0) statistics.knockedBack({KnockbackKind::thrown, 2});
  }
  // Answers that were never typed: no damage type, no wound die, nothing at all but the neck.
  HitAnswers neck;
  neck.location = {false, 0, std::nullopt, 3};
  EXPECT_EQ(summaryOf(statistics, neck),
            "Utfall av 8 träffar\n"
            "Träffen: skadetyp 0 (inga sår), delområde Hals, ingen rustning, skada 0, inga sårslag, inget kvickt anfall, "
            "styrka 0, tålighet 0\n"
            "Delområde : Hals\n"
            "Trauma        : medel -0,13, median 0, 10:e percentilen -1, 90:e percentilen 0, högst 0\n"
            "Smärta        : medel 0,13, median 0, 10:e percentilen 0, 90:e percentilen 1, högst 1\n"
            "Blödningstakt : medel 0,00, median 0, 10:e percentilen 0, 90:e percentilen 0, högst 0\n"
            "Flyger bak: 12,5 %\n"
            "Knuffas tillbaka: 0,0 %\n");
  HitStatistics rare(false, false);
  for (int hit = 0; hit < 2000; ++hit) {
    rare.struck({.subArea = 3, .totalDamage = 0, .reducedDamage = 0});
    if (hit == 0) rare.knockedBack({KnockbackKind::pushed, 1});
  }
  EXPECT_NE(summaryOf(rare, neck).find("Knuffas tillbaka: 0,1 %\n"), std::string::npos);
}

TEST(Simulation, TheArmourQuestionOfARolledLocationHoldsForEveryHit) {
  struct Case {
    const char* answers;
    const char* question;
  };
  const Case cases[] = {
      {"2\n1\n2\n10\n1\n1\n10\n10\n", "Finns det någon rustning på området? Det slumpas för varje träff.\n"},
      {"2\n4\n5\n2\n10\n1\n1\n10\n10\n", "Finns det någon rustning på området? Det slumpas för varje träff.\n"},
      {"2\n5\n3\n2\n10\n1\n1\n10\n10\n", "Finns det någon rustning på område Hals?\n"},
      {"2\n14\n2\n10\n1\n1\n10\n10\n", "Finns det någon rustning på område Bröstkorg?\n"},
      {"2\n4\n4\n2\n10\n1\n1\n10\n10\n", "Finns det någon rustning på område Bröstkorg?\n"},  // the chest: no choice
  };
  for (const Case& c : cases) {
    TestConsole console(c.answers);
    RandomSource random;
    random.seedRandom(1);
    DrawnChance chance(random);
    EXPECT_EQ(runSimulation(console.console(), chance, 10, {}), ConsultationEnd::done);
    EXPECT_NE(console.text().find(std::string("<CLS>") + c.question + "1: Ja\n2: Nej\n<CLS><CLS>"), std::string::npos)
        << console.text();
    EXPECT_NE(console.text().find("<CLS><CLS>Utfall av 10 träffar\n"), std::string::npos) << console.text();
  }
  TestConsole ended("2\n1\n");
  ScriptedChance nothing;
  EXPECT_EQ(runSimulation(ended.console(), nothing, 10, {}), ConsultationEnd::inputEnded);
}

TEST(Simulation, TheSummarySaysInWordsWhatTheAnswersMadeOfTheHit) {
  struct Case {
    const char* answers;
    const char* words;  // after "Träffen: "
  };
  const Case cases[] = {
      {"1\n2\n1\n2\n45\n1\n1\n12\n10\n",
       "huggskada, dödande anfall, träffområdet slumpas normalt, ingen rustning, skada 45, utan målpunkter, "
       "inget kvickt anfall, styrka 12, tålighet 10"},
      // Location answer 6 is the sub-area, armour answer 7 the absorption, aim answer 3 the die.
      {"2\n6\n7\n30\n3\n2\n5\n6\n",
       "krossskada, delområde Vänster överarm, absorbering 7, skada 30, sårtärning T3, kvickt anfall (skadan "
       "halveras), styrka 5, tålighet 6"},
      {"3\n4\n9\n1\n-3\n0\n3\n2\n0\n1\n10\n10\n",
       "stickskada, valt träffområde 9 (finns inte, så delområdet är slaget 0 till 9), absorbering -3, skada "
       "OB3T6+2, inga sårslag, inget kvickt anfall, styrka 10, tålighet 10"},
      {"4\n3\n2\n-2\n0\n0\n-4\n1\n1\n1\n",
       "skadetyp 4 (inga sår), träffområdet slumpas utan tabell (slaget 0 till 9 är träffområdet), ingen rustning, "
       "skada -2, sårtärning T4, inget kvickt anfall, styrka 1, tålighet 1"},
      // Only a lethal answer of 2 is a lethal attack; the typed -1 and the modifier -3 add up.
      {"1\n5\n5\n27\n0\n-1\n2\n-3\n2\n1\n10\n10\n",
       "huggskada, inte dödande anfall, delområde 27 (finns inte), ingen rustning, skada OB2T6-4, med målpunkter, "
       "inget kvickt anfall, styrka 10, tålighet 10"},
      {"2\n4\n2\n2\n10\n1\n1\n10\n10\n",
       "krossskada, valt träffområde Vänster arm, ingen rustning, skada 10, utan målpunkter, inget kvickt anfall, "
       "styrka 10, tålighet 10"},
      {"3\n2\n2\n0\n0\n5\n1\n1\n10\n10\n",
       "stickskada, träffområdet slumpas högt, ingen rustning, skada 5, utan målpunkter, inget kvickt anfall, "
       "styrka 10, tålighet 10"},
  };
  for (const Case& c : cases) {
    TestConsole console(c.answers);
    RandomSource random;
    DrawnChance chance(random);
    ASSERT_EQ(runSimulation(console.console(), chance, 1, {}), ConsultationEnd::done) << c.answers;
    EXPECT_NE(console.text().find(std::string("Utfall av 1 träff\nTräffen: ") + c.words + "\n"), std::string::npos)
        << console.text();
  }
}

// The module resolves a simulation's hits with every call direct (resolveDrawnHit), the program
// through the chance and report seams: from one seed both count the same hits and leave the
// generator where the other does.
TEST(Simulation, TheGeneratorsDirectPathCountsWhatTheSeamsCount) {
  const char* const cases[] = {
      "1\n1\n1\n2\n25\n1\n1\n12\n10\n",             // cut, rolled normally
      "2\n2\n2\n45\n2\n1\n14\n12\n",                 // crush, rolled high, aim points
      "3\n3\n1\n4\n0\n6\n3\n1\n2\n10\n10\n",          // stab, rolled low, armour, dice, quick
      "1\n2\n5\n14\n2\n90\n1\n1\n12\n10\n",            // lethal cut to the chest
      "1\n1\n4\n9\n1\n-3\n0\n3\n2\n3\n1\n10\n10\n",    // an area without a table, a die of 3
      "2\n5\n6\n1\n7\n30\n3\n2\n5\n6\n",              // a typed sub-area, halved
  };
  for (const char* typed : cases) {
    TestConsole console(typed);
    Dialogue dialogue(console.console());
    HitAnswers answers;
    ASSERT_TRUE(askHitToDrawEachTime(dialogue, answers)) << typed;
    const DamageType* type = damageTypeNumbered(answers.damageType);
    auto recordOf = [&](const HitStatistics& statistics) {
      StringSink sink;
      Output out(sink);
      statistics.writeJson(out, answers, 7);
      out.flush();
      return sink.text;
    };
    RandomSource seamRandom, directRandom;
    seamRandom.seedRandom(7);
    directRandom.seedRandom(7);
    DrawnChance seamDrawn(seamRandom), direct(directRandom);
    Chance& seam = seamDrawn;
    HitStatistics throughSeams(type->severs, answers.location.rolled);
    HitStatistics directly(type->severs, answers.location.rolled);
    for (int hit = 0; hit < 2000; ++hit) {
      ASSERT_EQ(resolveHit(seam, static_cast<HitReport&>(throughSeams), answers), HitEnd::done);
      ASSERT_EQ(resolveDrawnHit(direct, directly, answers), HitEnd::done);
    }
    EXPECT_EQ(directRandom.state(), seamRandom.state()) << typed;
    EXPECT_EQ(recordOf(directly), recordOf(throughSeams)) << typed;
  }
}

// A clock that moves on by `clockStep` seconds at each look.
double clockNow = 0.0;
double clockStep = 0.0;
double steppingClock() { return clockNow += clockStep; }

TEST(Simulation, ALongRunShowsItsProgressAndWipesItAfterwards) {
  // Slow hits, half a second from one look to the next: a look after every hit, a line from the
  // first second on (the run starts at a look).
  clockNow = 0.0;
  clockStep = 0.5;
  TestConsole slow("2\n5\n2\n2\n10\n1\n1\n10\n10\n");
  RandomSource random;
  DrawnChance chance(random);
  StringSink progress;
  EXPECT_EQ(runSimulation(slow.console(), chance, 4, {&progress, &steppingClock}), ConsultationEnd::done);
  EXPECT_EQ(progress.text,
            "\rSimulerar: 1 av 4 träffar (25 %)"
            "\rSimulerar: 2 av 4 träffar (50 %)"
            "\rSimulerar: 3 av 4 träffar (75 %)"
            "\rSimulerar: 4 av 4 träffar (100 %)"
            "\r\x1b[K");
  EXPECT_EQ(slow.text().find("Simulerar"), std::string::npos);  // nothing of it on standard output

  // Fast hits, a millisecond between looks: the looks grow apart, to 65536 hits at most; a run
  // of under a second shows nothing.
  clockNow = 0.0;
  clockStep = 0.001;
  TestConsole fast("2\n5\n2\n2\n10\n1\n1\n10\n10\n");
  StringSink none;
  EXPECT_EQ(runSimulation(fast.console(), chance, 200000, {&none, &steppingClock}), ConsultationEnd::done);
  EXPECT_EQ(none.text, "");
  EXPECT_LT(clockNow, 0.04);  // 1 + 1 + 2 + ... + 65536 and two more of 65536: some 20 looks
}

// --- One simulated hit is the single report of the same seed ------------------------------------

struct Ran {
  int status;
  std::string out;
};

Ran runWith(std::vector<std::string_view> arguments, std::string_view answers) {
  StringSource in(answers);
  StringSink out, err;
  int status = runProgram(arguments, {in, out, err, {}}, 0);
  return {status, out.text};
}

std::string figures(const std::string& value) {
  return "medel " + value + ",00, median " + value + ", 10:e percentilen " + value + ", 90:e percentilen " + value +
         ", högst " + value + "\n";
}

std::string afterLabel(const std::string& report, const std::string& label) {
  std::size_t at = report.find(label);
  if (at == std::string::npos) return "?";
  at += label.size();
  return report.substr(at, report.find('\n', at) - at);
}

std::string randomAnswers(std::mt19937& random, int damageType) {
  auto pick = [&](int lowest, int highest) {
    return std::to_string(lowest + int(random() % unsigned(highest - lowest + 1)));
  };
  std::string answers = std::to_string(damageType) + "\n";
  if (damageType == 1) answers += pick(1, 2) + "\n";
  std::string location = pick(1, 6);
  answers += location + "\n";
  if (location == "4") answers += pick(1, 7) + "\n";
  if (location == "5") answers += pick(1, 26) + "\n";
  answers += "2\n";  // no armour
  std::string damage = random() % 3 == 0 ? "0" : pick(1, 80);
  answers += damage + "\n";
  if (damage == "0") answers += pick(1, 6) + "\n" + pick(-2, 5) + "\n";
  answers += pick(1, 2) + "\n" + pick(1, 2) + "\n" + pick(1, 20) + "\n" + pick(1, 20) + "\n";
  return answers;
}

TEST(Simulation, OneSimulatedHitHasTheFiguresOfTheSingleReport) {
  std::mt19937 dialogues(5);
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    for (int damageType = 1; damageType <= 3; ++damageType) {
      const std::string answers = randomAnswers(dialogues, damageType);
      const std::string seedText = std::to_string(seed);
      Ran single = runWith({"--seed", seedText}, answers);
      Ran simulated = runWith({"--seed", seedText, "--simulate", "1"}, answers);
      ASSERT_EQ(single.status, 0);
      ASSERT_EQ(simulated.status, 0);
      const std::string report = single.out.substr(single.out.find("Delområde : "));
      const std::string summary = simulated.out.substr(simulated.out.find("Utfall av 1 träff\n"));
      SCOPED_TRACE("seed " + seedText + ", answers " + answers + "\n" + report + "\n" + summary);

      for (const char* label : {"Trauma        : ", "Smärta        : ", "Blödningstakt : "}) {
        EXPECT_EQ(afterLabel(summary, label) + "\n", figures(afterLabel(report, label)));
      }
      const std::string subArea = afterLabel(report, "Delområde : ");
      EXPECT_TRUE(summary.find("Delområde : " + subArea + "\n") != std::string::npos ||
                  summary.find("  " + subArea + ": 100,0 %\n") != std::string::npos);
      bool thrown = report.find("Försvararen flyger bak") != std::string::npos;
      bool pushed = report.find("Försvararen knuffas tillbaka") != std::string::npos;
      EXPECT_EQ(afterLabel(summary, "Flyger bak: "), thrown ? "100,0 %" : "0,0 %");
      EXPECT_EQ(afterLabel(summary, "Knuffas tillbaka: "), pushed ? "100,0 %" : "0,0 %");
      if (damageType == 1) {
        EXPECT_EQ(afterLabel(summary, "Något höggs av: "),
                  report.find(" är av.\n") != std::string::npos ? "100,0 %" : "0,0 %");
      }
      // Every bone check of the summary was made, and broke exactly when the report says so.
      std::string oneLineReport = std::regex_replace(report, std::regex("\n"), " ");
      for (const char* bone : {"Nackkotor: ", "Benpipa: ", "Ryggrad: ", "Revben: ", "Bröstben: "}) {
        const std::string line = afterLabel(summary, std::string("  ") + bone);
        const bool checked = report.find(bone) != std::string::npos;
        ASSERT_EQ(line != "?", checked) << bone;
        if (!checked) continue;
        bool broken = false;  // a verdict that is not the holds text ("... klarar sig ...")
        for (std::size_t at = report.find(bone); at != std::string::npos; at = report.find(bone, at + 1)) {
          const std::string verdict = report.substr(at, report.find('\n', at) - at);
          broken = broken || verdict.find("klarar sig") == std::string::npos;
        }
        EXPECT_EQ(line, std::string("bröts i ") + (broken ? "100,0" : "0,0") + " %, prövades i 100,0 %") << bone;
      }
      // Every wound text listed came up, each at 100,0 %.
      std::size_t listed = summary.find("Sår, andel av träffarna där de kom upp:\n");
      if (listed == std::string::npos) continue;
      const std::string rest = summary.substr(listed);
      const std::regex woundLine("\n  (.{5}) %  ([^\n]*)");
      for (std::sregex_iterator it(rest.begin(), rest.end(), woundLine), end; it != end; ++it) {
        EXPECT_EQ((*it)[1].str(), "100,0");
        std::string text = (*it)[2].str();
        if (text.starts_with("Käken: OB1T6")) text = " tänder trillar ut.";
        EXPECT_NE(oneLineReport.find(text), std::string::npos) << text;
      }
    }
  }
}

}  // namespace
}  // namespace skada
