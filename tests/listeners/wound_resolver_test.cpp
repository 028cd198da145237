// The wound stage against hand-worked hits: forced rows, checks and severing, with the exact
// report text each must print.
#include <gtest/gtest.h>

#include <string>

#include "console/output.hpp"
#include "listeners/console_hit_report.hpp"
#include "rules/damage_types.hpp"
#include "rules/wound_resolver.hpp"
#include "support/scripted_chance.hpp"

namespace skada {
namespace {

using testing::ScriptedChance;

// Tests fill this by position, so the field order is part of every call: {1, 2, 35, 10, 3, 2} is
// damage type 1, sub-area 2, 35 reduced damage, a wound die of 10, strength 3 and lethal choice 2.
// The defaults describe a plain attack, where 1 means no lethal attack, and let the shorter calls
// stop after the damage or the strength.
struct Hit {
  std::int32_t damageType;
  SubArea subArea;
  std::int64_t reducedDamage;
  std::int32_t woundDie = 10;
  std::int32_t strength = 10;
  std::int32_t lethalChoice = 1;
};

// Runs one hit through the wound stage and returns the printed text. A number that has no damage
// type skips the stage and gives an empty text. With usesWholeScript left true, a scripted roll or
// sum that the hit did not ask for fails the test, so the script also pins how many rolls are
// made.
std::string report(const Hit& hit, ScriptedChance& chance, bool usesWholeScript = true) {
  StringSink sink;
  {
    // Both writers end with this inner scope, before sink.text is read, so anything they write
    // while being destroyed is in the returned text.
    Output out(sink);
    ConsoleHitReport consoleReport(out);
    if (const DamageType* type = damageTypeNumbered(hit.damageType)) {
      HitAnswers answers;
      answers.woundDie = hit.woundDie;
      answers.strength = hit.strength;
      answers.lethalChoice = hit.lethalChoice;
      EXPECT_EQ(resolveWounds(chance, consoleReport, *type,
                              {.subArea = hit.subArea, .totalDamage = 0, .reducedDamage = hit.reducedDamage}, answers),
                HitEnd::done);
    }
  }
  if (usesWholeScript) {
    EXPECT_TRUE(chance.exhausted()) << "the hit left some of its script unused";
  }
  return sink.text;
}

// Callers often pass sums such as 8 + 80 + 4, the base amount first and then what the wound rolls
// or the severing add, so a wrong figure can be traced to its row. U in the comments is the whole
// tens in the damage plus one: R 35 gives 3 + 1 = 4, with one wound roll fewer than that.
std::string tally(long long trauma, long long pain, long long bleedRate) {
  return "Trauma        : " + std::to_string(trauma) + "\nSmärta        : " + std::to_string(pain) +
         "\nBlödningstakt : " + std::to_string(bleedRate) + "\n";
}

const std::string kFreeTheWeapon = "     Man får loss det genom att slå ett normal svårt slag mot styrka.\n";
const std::string kPullingHurts =
    "     Oavsett om man lyckas eller misslyckas får den skadade grundskadan från den som drar.\n";

// ---- Cutting -------------------------------------------------------------------------------

TEST(Cutting, SkullRowsWithASeveringSumEqualToStrength) {
  // R 35: U 4, three rolls; a lethal attack gives 4 severing dice, the skull takes away 3.
  ScriptedChance chance;
  chance.woundRolls = {1, 9, 6};
  // One severing die is left: three for the whole tens of 35, one for the lethal attack, less
  // three for the skull. The sum 3 only equals strength 3, and severing needs more, so no line
  // about a lost skull follows.
  chance.diceSums = {3};
  std::string text = report({1, 2, 35, 10, 3, 2}, chance);
  EXPECT_EQ(text,
            "Hjärna: Rollspelersonens hjärna har skadats vilket kan ge upphov till extremt allvaliga biverkningar.\n"
            "Det finns dock en liten chans att rollpersonen överlever.\n"
            "Långt sår: Kraftigt ärr.\n"
            "Jack i kraniet. \n" +
                tally(8 + 80 + 4, 12 + 8 + 8, 4));
  EXPECT_EQ(chance.diceAsked, (std::vector<std::string>{"avhuggning x1"}));
}

TEST(Cutting, NeckVertebraeBreakThenAnOpenWoundRunsIntoTheTally) {
  // R 20: U 3, two rolls; no lethal attack, so 2 severing dice, the neck takes none away.
  ScriptedChance chance;
  chance.woundRolls = {6, 8};
  // Sums are taken in the order asked. 10 goes to the vertebrae and beats strength 9, so they
  // break; 5 goes to the severing check, which comes after the wound rolls, and does not.
  chance.diceSums = {10, 5};
  std::string text = report({1, 3, 20, 10, 9, 1}, chance);
  EXPECT_EQ(text, "Nackkotor: Nackkotan bruten... Vapnet har fastnat.\n" + kFreeTheWeapon + kPullingHurts +
                      "Öppet sår. " + tally(6 + 3, 9 + 6 + 6, 3));
  EXPECT_EQ(chance.diceAsked, (std::vector<std::string>{"Nackkotor x3", "avhuggning x2"}));
}

TEST(Cutting, ASeveredHandAddsPlainAmounts) {
  // R 5: no rolls, but a lethal attack leaves one severing die.
  ScriptedChance chance;
  // The sum 2 beats strength 1. With U 1 the uncut hand has 1, 2 and 1, and losing it adds 5 to
  // each figure.
  chance.diceSums = {2};
  EXPECT_EQ(report({1, 12, 5, 10, 1, 2}, chance), "Vänster hand är av.\n" + tally(6, 7, 6));

  ScriptedChance noLethal;  // no dice at all, and a sum of 0 does not beat strength 0
  EXPECT_EQ(report({1, 12, 5, 10, 0, 1}, noLethal), tally(1, 2, 1));

  ScriptedChance weak;  // a negative strength is beaten even by no dice
  EXPECT_EQ(report({1, 13, 5, 10, -1, 1}, weak), "Höger hand är av.\n" + tally(6, 7, 6));

  ScriptedChance chest;  // 3 severing dice less the chest's 3: nothing to roll, nothing cut off
  chest.woundRolls = {8, 8};
  EXPECT_EQ(report({1, 14, 29, 10, 0, 2}, chest), "Köttsår.\nKöttsår.\n" + tally(12, 9, 3));
  // A request for no dice is still made and recorded, yet it takes no sum from the script, which
  // is why diceSums stays empty here. The next test relies on the same with a count of -1.
  EXPECT_EQ(chest.diceAsked, (std::vector<std::string>{"avhuggning x0"}));
}

TEST(Cutting, ChestRowsRibAndSpineChecks) {
  // R 25: U 3, two rolls: the spine check rolls U - 1 dice and breaks, the rib check U and holds.
  ScriptedChance chance;
  chance.woundRolls = {5, 7};
  // The sums follow the wound rolls: 5 calls for the spine, 11 against strength 10, and 7 for the
  // rib, 4 against 10. The rib adds its U of 3 to trauma and pain though it holds. The severing
  // count is 2 - 3 = -1, so no third sum is needed.
  chance.diceSums = {11, 4};
  std::string text = report({1, 14, 25, 10, 10, 1}, chance);
  EXPECT_EQ(text, "Ryggrad: Ryggraden bruten... Vapnet har fastnat.\n" + kFreeTheWeapon + kPullingHurts +
                      "Revben: Revbenet klarar sig från att brytas.\n" + tally(6 + 15 + 3, 3 + 15 + 3, 3));
  EXPECT_EQ(chance.diceAsked, (std::vector<std::string>{"Ryggrad x2", "Revben x3", "avhuggning x-1"}));
}

TEST(Cutting, GroinBleedsTwiceTheReducedDamageAndHighRollsDoNothing) {
  // R 35 with a wound die of 20: rolls 4 and 5 add 2R each; 11 does nothing but counts.
  ScriptedChance chance;
  chance.woundRolls = {4, 11, 5};
  chance.diceSums = {5};  // two severing dice, the groin takes one of three away
  std::string text = report({1, 16, 35, 20, 100, 1}, chance);
  EXPECT_EQ(text, "Ymning blödning.\nYmning blödning.\n" + tally(4, 8, 140));
  EXPECT_EQ(chance.woundDice, (std::vector<std::int32_t>{20, 20, 20}));
}

TEST(Cutting, JawCountAndFaceRows) {
  // R 29: U 3, and two wound rolls, one per whole ten of damage.
  ScriptedChance chance;
  chance.woundRolls = {6, 2};
  // This sum is the number of teeth in the report, not a check against strength. The severing
  // check takes no sum, since two dice for the damage less two for the face leave zero.
  chance.diceSums = {3};
  std::string text = report({1, 1, 29, 10, 50, 1}, chance);
  EXPECT_EQ(text,
            "Käken: 3 tänder trillar ut.\n"
            "Öga: Rollspersonens ena öga träffat. Blind. Max 10 i kasta och avståndsvapen. Om båda ögonen träffade max 0. \n" +
                tally(6, 15 + 9 + 15, 3 + 6));
  EXPECT_EQ(chance.diceAsked, (std::vector<std::string>{"tänder x1", "avhuggning x0"}));
}

TEST(Cutting, TheOrganRollAddsNothing) {
  ScriptedChance chance;
  chance.woundRolls = {3, 1};
  // Draw 0 picks the liver and 9 the spleen. The hourly amounts appear only in the text; the tally
  // stays at the belly's base of 2U, here 6, in each figure.
  chance.organDraws = {0, 9};
  std::string text = report({1, 15, 20, 10, 50, 1}, chance);
  EXPECT_EQ(text,
            "Levern förstörd. Den resulterande blodförgiftningen ger rollpersonen OB1T6 poäng Trauma och tre poäng "
            "(+3) Smärta varje timme som går.\n"
            "Mjälten spräckt. Rollpersonen personen får en poäng (+1) Trauma och fyra poäng (+4) Smärta varje timme.\n" +
                tally(6, 6, 6));
}

TEST(Cutting, OutOfRangeDamageAndSubAreas) {
  struct Case {
    SubArea subArea;
    std::int64_t reducedDamage;
    std::string expected;
  };
  // Division by ten cuts toward zero before one is added: -15 gives -1 + 1 = 0 and -25 gives -2 +
  // 1 = -1, so the amounts can turn negative and are not held at zero. The call below uses
  // strength 0, which a severing sum of 1 would beat, so these rows also show that nothing is cut
  // off.
  const Case cases[] = {
      {1, -15, tally(0, 0, 0)},   // U 0
      {1, -25, tally(-2, -5, -1)},  // U -1
      {15, 9, tally(2, 2, 2)},
      {16, 0, tally(1, 2, 0)},    // the groin starts without bleeding
      {0, 500, tally(0, 0, 0)},   // no sub-area: no rolls, no severing dice
      {27, 500, tally(0, 0, 0)},
  };
  for (const Case& c : cases) {
    ScriptedChance chance;
    EXPECT_EQ(report({1, c.subArea, c.reducedDamage, 10, 0, 2}, chance), c.expected) << c.subArea << ", " << c.reducedDamage;
    if (!isSubArea(c.subArea)) {
      EXPECT_TRUE(chance.diceAsked.empty());
    }
  }
}

TEST(Cutting, AWoundDieOfZeroMakesNoRollsButStillSevers) {
  ScriptedChance chance;
  // The severing dice count the whole tens in 55, not the rolls made, so five are thrown though
  // the wound die of 0 makes no rolls. The sum 30 beats strength 20, and the lost upper arm adds
  // 10 to the 6 in each figure.
  chance.diceSums = {30};
  EXPECT_EQ(report({1, 6, 55, 0, 20, 1}, chance), "Vänster överarm är av.\n" + tally(6 + 10, 6 + 10, 6 + 10));
  EXPECT_EQ(chance.diceAsked, (std::vector<std::string>{"avhuggning x5"}));
}

// ---- Dice counts of the bone checks ----------------------------------------------------------

TEST(BoneChecks, RollTheirDamageTypesDiceCounts) {
  struct Case {
    std::int32_t damageType;
    SubArea subArea;
    std::int64_t reducedDamage;
    int roll;
    std::string asked;
  };
  const Case cases[] = {
      {1, 6, 25, 2, "Benpipa x3"},   // cutting arm: U
      {1, 13, 25, 4, "Benpipa x3"},
      {1, 17, 25, 3, "Benpipa x2"},  // cutting leg: U - 1
      {1, 26, 25, 2, "Benpipa x2"},
      {1, 15, 25, 4, "Ryggrad x2"},  // cutting spine: U - 1
      {1, 3, 25, 7, "Nackkotor x3"},
      {1, 14, 25, 6, "Revben x3"},
      {2, 13, 15, 1, "Benpipa x3"},  // crushing arm: U + 1
      {2, 17, 15, 2, "Benpipa x2"},  // crushing leg: U
      {2, 3, 15, 5, "Nackkotor x3"},
      {2, 14, 15, 1, "Ryggrad x2"},
      {2, 14, 15, 3, "Bröstben x2"},
      {2, 14, 15, 7, "Revben x3"},
      {2, 15, 15, 3, "Ryggrad x2"},
      {3, 19, 25, 3, "Benpipa x2"},  // stabbing leg: U - 1
      {3, 6, 25, 4, "Benpipa x3"},   // stabbing arm: U
      {3, 14, 15, 7, "Ryggrad x1"},  // stabbing spine with U 2: one die
      {3, 14, 15, 8, "Revben x2"},
      {3, 15, 15, 4, "Ryggrad x1"},
      {3, 3, 15, 7, "Nackkotor x2"},
  };
  for (const Case& c : cases) {
    ScriptedChance chance;
    // Giving each wound roll the same value makes the bone check the first dice request, ahead of
    // any severing one. R 25 makes two rolls and R 15 one. Strength 100 against sums of 1 keeps
    // the bones whole.
    chance.woundRolls.assign(std::size_t(c.reducedDamage / 10), c.roll);
    chance.diceSums.assign(chance.woundRolls.size() + 1, 1);  // and one for a severing check
    // The script is longer than some rows need, since crushing asks for no severing sum, so the
    // check for unused script is turned off.
    report({c.damageType, c.subArea, c.reducedDamage, 10, 100, 1}, chance, false);
    ASSERT_FALSE(chance.diceAsked.empty());
    EXPECT_EQ(chance.diceAsked.front(), c.asked) << "damage type " << c.damageType << ", sub-area " << c.subArea;
  }
}

// ---- Crushing ------------------------------------------------------------------------------

TEST(Crushing, TheWorkedThighAndForearm) {
  // R 34: U 4, three rolls 1, 5 and 9; a thigh rolls 4 dice for its long bone, a forearm 5.
  for (auto [subArea, dice] : {std::pair{19, "Benpipa x4"}, std::pair{10, "Benpipa x5"}}) {
    ScriptedChance chance;
    chance.woundRolls = {1, 5, 9};
    // One sum is enough: crushing asks for no severing dice, unlike cutting, so the long bone
    // makes the only dice request. 20 beats strength 10 and the bone breaks.
    chance.diceSums = {20};
    EXPECT_EQ(report({2, subArea, 34, 10, 10}, chance),
              "Benpipa: Benpipan bruten... =)\nKöttsår.\nBlödning.\n" + tally(12, 20, 8));
    EXPECT_EQ(chance.diceAsked, (std::vector<std::string>{dice}));
  }
}

TEST(Crushing, FaceBleedsWithoutAFullStopAndTheCrushedSkullRunsOn) {
  ScriptedChance face;
  face.woundRolls = {9, 1};
  EXPECT_EQ(report({2, 1, 20, 10, 10}, face),
            "Blödning\n"
            "Hjärna: Rollspelersonens hjärna har skadats vilket kan ge upphov till extremt allvaliga biverkningar.\n"
            "Det finns dock en liten chans att rollpersonen överlever.\n" +
                tally(6 + 30, 15 + 3, 3 + 3));

  ScriptedChance skull;
  skull.woundRolls = {9, 4};
  EXPECT_EQ(report({2, 2, 20, 10, 10}, skull),
            "Blödning.\nKrossad skalle. Skallbenet sprucket" + tally(6 + 9, 9 + 3 + 6, 3));
}

TEST(Crushing, ChecksHoldAtEqualStrengthAndTheTwoInternalBleedings) {
  ScriptedChance chance;
  chance.woundRolls = {2, 4, 6};
  // 12 against strength 12 leaves the breastbone whole, while 13 breaks the rib: a bone breaks
  // only when the sum is higher.
  chance.diceSums = {12, 13};
  EXPECT_EQ(report({2, 14, 30, 10, 12}, chance),
            "Bröstben: Bröstbenet klarar sig från att bli bruten.\n"
            "Inre blödning. Går inte att stoppa utan kirurgi.\n"
            "Revben: Revbenet bruten... =)\n" +
                tally(8 + 12 + 4, 4 + 12 + 4, 12));

  ScriptedChance belly;
  belly.woundRolls = {5, 4, 1};
  belly.organDraws = {7};
  EXPECT_EQ(report({2, 15, 30, 10, 12}, belly),
            "Inre blödning. Går bara att stoppa med kirurgi.\n"
            "Tappar andan.\n"
            "En njure förstörd. Rollpersonen får en poäng (+1) Trauma och fyra poäng (+4) Smärta för varje timme.\n" +
                tally(4 + 4, 8 + 8, 12));
}

TEST(Crushing, BaseTallyHasNoBleeding) {
  struct Case {
    SubArea subArea;
    std::int64_t reducedDamage;
    std::string expected;
  };
  // Both 9 and -9 cut to zero tens and give U 1, so the two face rows match; -19 gives U 0 and -25
  // gives U -1.
  const Case cases[] = {
      {1, 9, tally(2, 5, 0)},     {1, -9, tally(2, 5, 0)},  {12, 0, tally(2, 2, 0)},
      {24, 0, tally(1, 1, 0)},    {16, 5, tally(1, 2, 0)},  {3, -19, tally(0, 0, 0)},
      {1, -25, tally(-2, -5, 0)}, {0, 100, tally(0, 0, 0)},
  };
  for (const Case& c : cases) {
    ScriptedChance chance;
    EXPECT_EQ(report({2, c.subArea, c.reducedDamage}, chance), c.expected) << c.subArea << ", " << c.reducedDamage;
  }
}

// ---- Stabbing ------------------------------------------------------------------------------

TEST(Stabbing, TheNeckVertebraeHoldWithTheFullStopOnTheNextLine) {
  ScriptedChance chance;
  chance.woundRolls = {8, 7};
  // 5 equals the strength, so the neck holds, yet the tally is the same as for the broken neck of
  // the cutting test, which has the same U of 3: 9, 21 and 3.
  chance.diceSums = {5};
  EXPECT_EQ(report({3, 3, 25, 10, 5}, chance),
            "Öppet sår. Nackkotor: Nacken klarar sig från att bryatas\n." + tally(6 + 3, 9 + 6 + 6, 3));
}

TEST(Stabbing, FaceBrainGroinAndRib) {
  ScriptedChance face;
  face.woundRolls = {1};
  EXPECT_EQ(report({3, 1, 10, 10, 5}, face),
            "Hjärna: Rollspelersonens hjärna har skadats vilket kan ge upphov till extremt allvaligabiverkningar.\n"
            "Det finns dock en liten chans att rollpersonen överlever.\n" +
                tally(4 + 20, 10, 2));

  ScriptedChance groin;  // R 25: 2R is 50, not twice U
  groin.woundRolls = {5, 9};
  EXPECT_EQ(report({3, 16, 25, 10, 5}, groin),
            "Ymning blödning.\nDjupt sår: Frilagt ben... Läker dock normalt.\n" + tally(3, 6 + 3, 50));

  ScriptedChance chest;
  chest.woundRolls = {8};
  chest.diceSums = {9};
  EXPECT_EQ(report({3, 14, 19, 10, 5}, chest), "Revben: Revbenet bruten... Vapnet har fastnat.\n" + kFreeTheWeapon +
                                                    kPullingHurts + tally(4 + 2, 2 + 2, 2));
}

TEST(Stabbing, BaseTallyBelowTenDamage) {
  struct Case {
    SubArea subArea;
    std::string expected;
  };
  const Case cases[] = {{1, tally(2, 5, 1)}, {16, tally(1, 2, 0)}, {15, tally(2, 2, 2)}, {8, tally(1, 2, 1)}};
  for (const Case& c : cases) {
    ScriptedChance chance;
    EXPECT_EQ(report({3, c.subArea, 7}, chance), c.expected) << c.subArea;
  }
}

TEST(WoundStage, OtherDamageTypesHaveNoWoundStage) {
  // An empty text means that not even the tally is printed. With a wound stage, 50 damage would
  // call for five wound rolls, and the script has none.
  for (std::int32_t type : {0, 4, -1}) {
    ScriptedChance chance;
    EXPECT_EQ(report({type, 6, 50}, chance), "") << type;
  }
}

}  // namespace
}  // namespace skada
