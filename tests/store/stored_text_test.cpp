// The one rule for a text of the fight's file, and that every text the fight keeps of a hit holds
// to it: what the program writes, it reads back.
#include "store/stored_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "listeners/fight_notes.hpp"
#include "rules/damage_types.hpp"

namespace skada {
namespace {

TEST(StoredText, RefusesWhatNoScreenOrRecordShouldCarry) {
  struct Case {
    std::string_view text;
    TextFault text_fault;
    TextFault name_fault;
  };
  const Case cases[] = {
      {"Köttsår.", TextFault::none, TextFault::none},
      {"", TextFault::empty, TextFault::empty},
      {"Två\nrader", TextFault::controlCharacter, TextFault::controlCharacter},
      {"Anna\x1b[2J", TextFault::controlCharacter, TextFault::controlCharacter},
      {"\x7f", TextFault::controlCharacter, TextFault::controlCharacter},
      {"\xc2\x85", TextFault::controlCharacter, TextFault::controlCharacter},  // C1: next line
      {"\xff" "A", TextFault::notUtf8, TextFault::notUtf8},
      {"\xc0\xaf", TextFault::notUtf8, TextFault::notUtf8},          // not the shortest form
      {"\xed\xa0\x80", TextFault::notUtf8, TextFault::notUtf8},      // a surrogate
      {"\xf4\x90\x80\x80", TextFault::notUtf8, TextFault::notUtf8},  // beyond U+10FFFF
      {"\xc3", TextFault::notUtf8, TextFault::notUtf8},              // cut short
      {"2024", TextFault::none, TextFault::onlyDigits},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textFault(c.text), c.text_fault) << c.text;
    EXPECT_EQ(nameFault(c.text), c.name_fault) << c.text;
  }
  std::string longest;
  for (int letter = 0; letter < 32; ++letter) longest += "ö";  // two bytes each
  EXPECT_EQ(nameFault(longest), TextFault::none);
  EXPECT_EQ(nameFault(longest + "a"), TextFault::tooLong);
  EXPECT_EQ(textFault(longest + "a"), TextFault::none);
}

// Each row of each wound table of each damage type, told to the fight's notes as a roll would tell
// it (with a tooth count, and with each organ, where the row asks for them): each text they keep
// is one the file takes, and a row of several lines is kept as that many texts.
TEST(StoredText, EveryWoundTextAFightKeepsIsOneItReadsBack) {
  int rowsOfSeveralLines = 0;
  for (const DamageType& type : kDamageTypes) {
    for (std::size_t region = 0; region < kWoundRegions; ++region) {
      for (int face = 1; face <= kWoundRows; ++face) {
        FightNotes notes;
        WoundRoll roll;
        roll.face = face;
        roll.row = &type.wounds->tables[region][std::size_t(face - 1)];
        roll.identity = {WoundRegion(region), face};
        notes.woundRolled(roll);
        if (roll.row->action == RowAction::toothCount) notes.teethCounted(roll, 3);
        if (roll.row->action == RowAction::organRoll) {
          for (int organ = 0; organ < 10; ++organ) notes.organStruck(organ);
        }
        if (roll.row->check != nullptr) {
          EXPECT_EQ(textFault(roll.row->check->name()), TextFault::none);
        }
        for (const auto& [text, count] : notes.wounds()) {
          EXPECT_EQ(textFault(text), TextFault::none) << type.name << " " << region << " " << face << ": " << text;
          EXPECT_GE(count, 1);
        }
        if (roll.row->action == RowAction::none) {
          const std::string_view text = roll.row->text;
          const auto lines = std::count(text.begin(), text.end() - (text.ends_with('\n') ? 1 : 0), '\n') + 1;
          EXPECT_EQ(std::ptrdiff_t(notes.wounds().size()), lines) << text;
          rowsOfSeveralLines += lines > 1;
        }
      }
    }
  }
  // The brain's rows: the face's first of each type, the skull's first two of a cut and a crush and
  // first three of a stab.
  EXPECT_EQ(rowsOfSeveralLines, 10);
}

}  // namespace
}  // namespace skada
