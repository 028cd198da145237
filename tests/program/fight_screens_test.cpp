// The fight's screens as a terminal of 80 columns shows them: every table, state and line of a
// combatant named with 1 to 64 bytes of ASCII, Swedish letters or two-column characters stays
// within 80 columns; a long name is cut with "…"; everything that lasts is folded by its text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/columns.hpp"
#include "dialogue/fight_questions.hpp"
#include "fight/name_key.hpp"
#include "listeners/fight_list_view.hpp"
#include "listeners/fight_state_view.hpp"
#include "listeners/fight_texts.hpp"

namespace skada {
namespace {

// Columns counted apart from the program: one a character, two for the CJK character and the
// rocket used here, none for the ring above and the direction isolate.
std::size_t columns(const std::string& line) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const auto c = static_cast<unsigned char>(line[at]);
    if ((c & 0xc0) != 0x80) ++count;
    if (line.compare(at, 3, "漢") == 0 || line.compare(at, 4, "🚀") == 0) ++count;
    if (line.compare(at, 2, "\xcc\x8a") == 0 || line.compare(at, 3, "\xe2\x81\xa6") == 0) --count;
  }
  return count;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> split;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    split.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return split;
}

// A name of `bytes` bytes made of `letter`, ASCII filling what the letter cannot.
std::string nameOf(std::size_t bytes, const std::string& letter) {
  std::string name;
  while (name.size() + letter.size() <= bytes) name += letter;
  return name + std::string(bytes - name.size(), 'x');
}

Combatant armoured(const std::string& name) {
  Combatant c{.id = 1, .name = name, .strength = 2147483647, .toughness = -2147483647 - 1, .absorption = {}};
  for (std::size_t area = 0; area < c.absorption.size(); area += 2) c.absorption[area] = 2147483647;
  return c;
}

RunningState longFight() {
  RunningState state;
  state.hits = 300;
  state.tally = {WideInt(1) << 100, 123456789, -5};
  for (std::int64_t hit = 1; hit <= 300; ++hit) {
    state.bones.push_back({hit, 12, "Benpipa"});
    state.wounds.push_back({hit, "Köttsår.", 2});
    state.wounds.push_back({hit, "Sår nummer " + std::to_string(hit % 40) + " med en lång text som ska vikas vid "
                                 "ordgränser när den inte ryms på en rad av åttio kolumner.", 1});
  }
  state.severed.push_back({7, 12});
  state.lastKnockback = StoredKnockback{300, 1, 4};
  return state;
}

TEST(FightScreens, EveryLineOfEveryScreenKeepsWithinEightyColumns) {
  // A decomposed "Å" and a name with a direction isolate in it are in files of earlier versions.
  for (const std::string letter : {"a", "Å", "漢", "🚀", "A\xcc\x8a", "i\xe2\x81\xa6"}) {
    for (std::size_t bytes = 1; bytes <= 64; ++bytes) {
      const std::string name = nameOf(bytes, letter);
      CombatantSummary summary{.combatant = armoured(name), .hits = 300, .tally = {99999, 88888, 77777},
                               .brokenBones = 300, .severedParts = 1};
      const std::vector<CombatantSummary> list(12, summary);
      const UndoneHit hit{.hit = 123456, .subArea = 12, .totalDamage = 1 << 30, .tally = {1, 2, 3}};
      const std::string screens[] = {
          combatantTable(list),
          defenderTable(list),
          stateView(name, longFight()),
          stateView(name, longFight(), WoundTextLimit{kMostWoundTextsAfterAHit, "skada --fight=" + name + " --status"}),
          hitLines("Ångra", name, hit, "?"),
          hitLines("Ångrad:", name, hit, ""),
          defenderLine(summary.combatant),
          whatNextMenu(name),
          noLongerInTheFight(name, "Träffen sparades inte."),
      };
      for (const std::string& screen : screens) {
        for (const std::string& line : lines(screen)) {
          ASSERT_LE(columns(line), kScreenColumns) << line;
        }
      }
    }
  }
}

TEST(FightScreens, TheListCutsOnlyANameTooLongForItsColumn) {
  const std::string longName = nameOf(64, "Å");  // 32 columns
  std::vector<CombatantSummary> list(2);
  list[0].combatant.name = "Åsa";
  list[0].hits = 2;
  list[0].tally = {25, 35, 10};
  list[0].brokenBones = 1;
  list[1].combatant.name = longName;
  const std::vector<std::string> table = lines(combatantTable(list));
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0], std::string(54, ' ') + "Blödnings- Brutna Avhuggna");
  EXPECT_EQ(table[1], "Nr Namn                         Träffar Trauma Smärta       takt    ben    delar");
  EXPECT_EQ(table[2], " 1 Åsa                                2     25     35         10      1        0");
  // 28 columns for the name: 27 of its letters and the ellipsis.
  EXPECT_EQ(table[3], " 2 " + nameOf(54, "Å") + "…       0      0      0          0      0        0");
}

TEST(FightScreens, TheListsColumnsStandAlignedWhateverCharactersTheNamesHold) {
  const std::string isolates = "Li" + std::string("\xe2\x81\xa6") + "\xe2\x81\xa6\xe2\x81\xa6\xe2\x81\xa6"
                               "\xe2\x81\xa6\xe2\x81\xa6\xe2\x81\xa6\xe2\x81\xa6\xe2\x81\xa6\xe2\x81\xa6"
                               "\xe2\x81\xa6\xe2\x81\xa6";  // twelve U+2066, of no width
  std::string rockets;
  for (int rocket = 0; rocket < 10; ++rocket) rockets += "🚀";  // twenty columns
  const std::string names[] = {"Åsa", "A\xcc\x8a" "sa", isolates, rockets};
  std::vector<CombatantSummary> list(4);
  for (std::size_t at = 0; at < list.size(); ++at) {
    list[at].combatant.name = names[at];
    list[at].hits = 1;
    list[at].tally = {25, 35, 10};
  }
  const std::vector<std::string> table = lines(combatantTable(list));
  ASSERT_EQ(table.size(), 6u);
  // 28 columns for the names; the figures at the same place on every row.
  const std::string figures = "       1     25     35         10      0        0";
  EXPECT_EQ(table[2], " 1 Åsa" + std::string(25, ' ') + figures);
  EXPECT_EQ(table[3], " 2 A\xcc\x8a" "sa" + std::string(25, ' ') + figures);
  EXPECT_EQ(table[4], " 3 " + isolates + std::string(26, ' ') + figures);
  EXPECT_EQ(table[5], " 4 " + rockets + std::string(8, ' ') + figures);
}

TEST(FightScreens, WhatLastsIsFoldedWithItsCountAndHits) {
  RunningState state;
  state.hits = 3;
  state.tally = {40, 55, 22};
  state.bones = {{1, 12, "Benpipa"}, {3, 12, "Benpipa"}};
  state.severed = {{4, 12}};
  state.wounds = {{1, "Artärblödning.", 1}, {1, "Köttsår.", 2}, {2, "Köttsår.", 1}, {4, "Köttsår.", 1}};
  state.lastKnockback = StoredKnockback{4, 2, 1};
  EXPECT_EQ(stateView("Björn", state),
            "Björn: 3 träffar\n"
            "  Trauma: 40  Smärta: 55  Blödningstakt: 22\n"
            "  Brutet ben: Benpipa (Vänster hand, 2 gånger, träff 1 och 3)\n"
            "  Avhuggen: Vänster hand (träff 4)\n"
            "  Artärblödning. (träff 1)\n"
            "  Köttsår. (4 gånger, träff 1, 2 och 4)\n"
            "  Senaste knuff: knuffas tillbaka 1m (träff 4)\n");
}

TEST(FightScreens, AFightOfHundredsOfHitsSaysWhatIsLeftOutAndWhere) {
  const std::string view = stateView("Orm", longFight(), WoundTextLimit{12, "skada --status"});
  // 41 texts: "Köttsår." in every hit and forty others; the twelve of the latest hits stay.
  EXPECT_NE(view.find("  Köttsår. (600 gånger, 300 träffar: 1, 2, 3 … 298, 299, 300)\n"), std::string::npos);
  EXPECT_NE(view.find("  Brutet ben: Benpipa (Vänster hand, 300 gånger, 300 träffar: 1, 2, 3 … 298,\n"
                      "    299, 300)\n"),
            std::string::npos);
  EXPECT_NE(view.find("  Ytterligare 29 sårtexter från tidigare träffar står inte här; skada --status\n"
                      "    visar alla.\n"),
            std::string::npos)
      << view;
  // Text k last came up in hit 280 + k for k up to 20, else 240 + k: beside "Köttsår." (hit 300)
  // the eleven of hits 290 to 300 stay.
  EXPECT_NE(view.find("Sår nummer 10 med"), std::string::npos);
  EXPECT_EQ(view.find("Sår nummer 9 med"), std::string::npos);
  EXPECT_EQ(view.find("Sår nummer 1 med"), std::string::npos);
  // The name, the tally, the bone (two lines), the part, "Köttsår.", eleven texts of three lines,
  // what is left out (two) and the knockback.
  EXPECT_EQ(lines(view).size(), 1 + 1 + 2 + 1 + 1 + 11 * 3 + 2 + 1u);
}

TEST(FightScreens, NamesDifferingOnlyInCaseHaveOneKey) {
  const std::pair<std::string, std::string> same[] = {
      {"gudrun", "Gudrun"}, {"ÅSA ÄNG ÖRN", "åsa äng örn"}, {"ÆRØ", "ærø"}, {"ÉÜ", "éü"},
      {"ÞÓRÐUR", "þórður"}, {"ŠÁRKÁ ŊUOLLA", "šárká ŋuolla"}, {"ŽĐČ", "žđč"}};
  for (const auto& [upper, lower] : same) EXPECT_EQ(nameKey(upper), nameKey(lower)) << upper;
  EXPECT_EQ(nameKey("Gudrun 漢"), "gudrun 漢");
  EXPECT_NE(nameKey("Örn"), nameKey("Orn"));
  EXPECT_EQ(nameKey("ß×"), "ss×");  // ß folded in full, as "SS" is; × no letter
}

TEST(Columns, CutAndFoldCountWhatATerminalShows) {
  EXPECT_EQ(terminalColumns("Åsa"), 3u);
  EXPECT_EQ(terminalColumns("漢字"), 4u);
  EXPECT_EQ(terminalColumns("e\xcc\x81"), 1u);  // e and a combining accent
  EXPECT_EQ(cutToColumns("Åsa Järnhand", 5), "Åsa …");
  EXPECT_EQ(cutToColumns("漢字漢字", 6), "漢字…");
  EXPECT_EQ(cutToColumns("Åsa", 3), "Åsa");
  EXPECT_EQ(foldToColumns("ett två tre fyra", 8, 2), "ett två\n  tre\n  fyra");
  EXPECT_EQ(foldToColumns("abcdefghij", 4, 0), "abcd\nefgh\nij");
}

}  // namespace
}  // namespace skada
