// Every text the fight keeps of a hit holds to the rule of a stored text: what the program
// writes, it reads back.
#include "listeners/fight_notes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "fight/stored_text.hpp"
#include "rules/damage_types.hpp"

namespace skada {
namespace {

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
