#include "rules/hit_location.hpp"

#include <gtest/gtest.h>

#include "dialogue/dialogue.hpp"
#include "dialogue/hit_questions.hpp"
#include "rules/sub_areas.hpp"
#include "support/console_fixture.hpp"
#include "support/scripted_chance.hpp"

namespace skada {
namespace {

using testing::ScriptedChance;
using testing::TestConsole;

SubArea rolled(std::int32_t damageType, int rollMode, int areaDraw, int subAreaDraw) {
  TestConsole console("");
  Dialogue dialogue(console.console());
  ScriptedChance chance;
  chance.areaDraws = {areaDraw};
  chance.subAreaDraws = {subAreaDraw};
  std::optional<BodyArea> typedArea;
  EXPECT_TRUE(askBodyArea(dialogue, false, typedArea));
  SubArea subArea = drawHitLocation(chance, damageType, rollMode, typedArea).subArea;
  EXPECT_EQ(console.text(), "<CLS>");
  EXPECT_EQ(chance.locationsBegun, 1);
  return subArea;
}

TEST(HitLocation, LooksUpTheDrawsInTheAreaAndSubAreaTables) {
  struct Case {
    std::int32_t damageType;
    int rollMode, areaDraw, subAreaDraw;
    SubArea expected;
  };
  const Case cases[] = {
      {1, 0, 1, 5, 2},    // head, face 5: Skalle
      {1, 0, 0, 0, 26},   // ten on both: Höger ben, Höger fot
      {1, 0, 7, 3, 14},   // Bröstkorg whatever the sub-area draw
      {2, 0, 3, 5, 8},    // crushing shares cutting's tables: Vänster arm, face 5 Vänster armbåge
      {1, 1, 0, 9, 14},   // high roll, ten: Bröstkorg
      {1, 1, 7, 6, 11},   // high roll: Höger arm, face 6 Höger underarm
      {1, 2, 1, 9, 16},   // low roll: Buk, face 9 Underliv
      {1, 2, 3, 2, 17},   // low roll: Vänster ben, face 2 Vänster höft
      {3, 0, 5, 1, 14},   // stabbing normal: 4-5 Bröstkorg
      {3, 0, 6, 8, 15},   // stabbing normal: Buk, face 8 Mage
      {3, 1, 0, 0, 16},   // stabbing high, ten: Buk, ten Underliv
      {3, 2, 1, 3, 6},    // stabbing low reaches an arm: Vänster arm, face 3 Vänster överarm
      {3, 2, 2, 0, 13},   // Höger arm, ten: Höger hand
      {4, 0, 2, 4, 6},    // no table for damage type 4: draw 2 is Vänster arm itself
      {4, 0, 8, 3, 3},    // draw 8 is no body area: the sub-area draw itself
      {0, 0, 0, 7, 7},    // draw 0 is no body area either
      {1, 3, 2, 4, 6},    // a roll mode without a table: the draw stands as the body area
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rolled(c.damageType, c.rollMode, c.areaDraw, c.subAreaDraw), c.expected)
        << "damage type " << c.damageType << ", mode " << c.rollMode << ", draws " << c.areaDraw << ","
        << c.subAreaDraw;
  }
}

TEST(HitLocation, LowAndHighRollsKeepToTheirHalfOfTheBody) {
  for (int area = 0; area < 10; ++area) {
    for (int sub = 0; sub < 10; ++sub) {
      SubArea low = rolled(1, 2, area, sub);
      EXPECT_TRUE(low == 15 || low == 16 || low >= 17) << area << "," << sub;
      SubArea high = rolled(2, 1, area, sub);
      EXPECT_TRUE(high >= 1 && high <= 14) << area << "," << sub;
      EXPECT_NE(rolled(3, 2, area, sub), 1) << "stabbing low never strikes the head";
      EXPECT_GT(rolled(3, 2, area, sub), 3) << "stabbing low never strikes the head";
    }
  }
}

struct Asked {
  SubArea subArea;
  std::string text;
};

Asked askedArea(std::string_view answers, int subAreaDraw) {
  TestConsole console(answers);
  Dialogue dialogue(console.console());
  ScriptedChance chance;
  chance.areaDraws = {};  // the area draw is thrown away when the area is typed
  chance.subAreaDraws = {subAreaDraw};
  std::optional<BodyArea> typedArea;
  EXPECT_TRUE(askBodyArea(dialogue, true, typedArea));
  SubArea subArea = drawHitLocation(chance, 1, 3, typedArea).subArea;
  EXPECT_EQ(chance.locationsBegun, 1);
  return {subArea, console.text()};
}

constexpr std::string_view kAreaMenu =
    "1: Huvud \n2: Vänster arm \n3: Höger arm \n4: Bröstkorg \n5: Buk \n6: Vänster ben \n7: Höger ben \n";

TEST(HitLocation, TheAreaMenuAsksTheBodyAreaOnAClearedScreen) {
  Asked chest = askedArea("4\n", 2);
  EXPECT_EQ(chest.subArea, 14);
  EXPECT_EQ(chest.text, "<CLS>" + std::string(kAreaMenu));

  EXPECT_EQ(askedArea("7\n", 0).subArea, 26);
  EXPECT_EQ(askedArea("1\n", 9).subArea, 3);
  // A body area the menu does not know: the sub-area draw itself.
  EXPECT_EQ(askedArea("9\n", 3).subArea, 3);
  EXPECT_EQ(askedArea("0\n", 0).subArea, 0);
  EXPECT_EQ(askedArea("-1\n", 9).subArea, 9);
}

TEST(HitLocation, ABadAreaAnswerAsksTheMenuAgain) {
  Asked asked = askedArea("Huvud\n2\n", 5);
  EXPECT_EQ(asked.subArea, 8);
  EXPECT_EQ(asked.text, "<CLS>" + std::string(kAreaMenu) + "Svara med ett heltal.\n" + std::string(kAreaMenu));
}

TEST(SubAreaNames, NameTheCatalogueAndFlagEverythingElse) {
  EXPECT_EQ(subAreaName(1), "Ansikte");
  EXPECT_EQ(subAreaName(14), "Bröstkorg");
  EXPECT_EQ(subAreaName(22), "Höger knä");
  EXPECT_EQ(subAreaName(26), "Höger fot");
  for (SubArea s : {0, 27, -1, 1000}) EXPECT_EQ(subAreaName(s), "FEL!!!!!!!") << s;
}

}  // namespace
}  // namespace skada
