// The one rule for a text of a fight: a name, a bone, a wound line.
#include "fight/stored_text.hpp"

#include "fight/name_key.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

TEST(StoredText, ANewNameShowsEveryCharacterItHolds) {
  struct Case {
    std::string_view name;
    TextFault fault;
  };
  const Case cases[] = {
      {"Åsa", TextFault::none},
      {"A\xcc\x8a" "sa", TextFault::none},     // A and a ring above: "Åsa" as kept
      {"\xe2\x84\xab" "sa", TextFault::none},  // the Ångström sign: "Åsa" as kept
      {"n\xcc\x88", TextFault::none},          // a mark with no letter of its own stays a mark
      {"\xe0\xa4\x95\xe0\xa4\xbe", TextFault::none},  // क and a vowel sign (a spacing mark)
      {"\xf0\x9f\x9a\x80 Raket", TextFault::none},       // 🚀
      {"Li\xe2\x81\xa6", TextFault::invisibleCharacter},  // U+2066, a direction isolate
      {"Bo\xe2\x80\x8b", TextFault::invisibleCharacter},  // U+200B, a zero-width space
      {"A\xe2\x80\x8d" "B", TextFault::invisibleCharacter},  // U+200D, a zero-width joiner
      {"\xc2\xad" "Bo", TextFault::invisibleCharacter},       // U+00AD, a soft hyphen
      {"Bo\xef\xb8\x8f", TextFault::invisibleCharacter},     // U+FE0F, a variation selector
      {"\xe3\x85\xa4", TextFault::invisibleCharacter},       // U+3164, a Hangul filler
      {"Bo\xe2\x80\xa8" "Bo", TextFault::invisibleCharacter},  // U+2028, a line separator
      {"\xf3\xa0\x80\x81" "Bo", TextFault::invisibleCharacter},  // U+E0001, a language tag
      {"Bo\x01", TextFault::controlCharacter},
      {"\xff", TextFault::notUtf8},
      {"", TextFault::empty},
      {"42", TextFault::onlyDigits},
  };
  for (const Case& c : cases) EXPECT_EQ(newNameFault(c.name), c.fault) << c.name;
  // The length is the kept name's: 33 decomposed "Å" (99 bytes) are 66 bytes in NFC, 32 are 64.
  std::string decomposed;
  for (int letter = 0; letter < 32; ++letter) decomposed += "A\xcc\x8a";
  EXPECT_EQ(newNameFault(decomposed), TextFault::none);
  EXPECT_EQ(newNameFault(decomposed + "A\xcc\x8a"), TextFault::tooLong);
  EXPECT_EQ(newNameFault(std::string(100000, 'a')), TextFault::tooLong);
}

// A name is kept in NFC, and known by its key whatever its case and however its letters were typed.
TEST(NameKey, OneNameHoweverItsLettersWereTypedAndWhateverTheirCase) {
  struct Case {
    std::string_view typed;
    std::string_view kept;
    std::string_view key;
  };
  const Case cases[] = {
      {"Åsa", "Åsa", "åsa"},
      {"A\xcc\x8a" "sa", "Åsa", "åsa"},     // A and a ring above
      {"\xe2\x84\xab" "SA", "ÅSA", "åsa"},  // the Ångström sign
      {"GUDRUN", "GUDRUN", "gudrun"},
      {"ŠÁRKÁ ŊUOLLA", "ŠÁRKÁ ŊUOLLA", "šárká ŋuolla"},
      {"ΣΩΚΡΆΤΗΣ", "ΣΩΚΡΆΤΗΣ", "σωκράτησ"},  // Greek: the final sigma folds as any sigma
      {"ДМИТРИЙ", "ДМИТРИЙ", "дмитрий"},
      {"Straße", "Straße", "strasse"},  // full folding: ß is ss, as STRASSE is
      {"ẞ", "ẞ", "ss"},
      {"e\xcc\x81" "RIK", "éRIK", "érik"},
      {"Gudrun 漢", "Gudrun 漢", "gudrun 漢"},
      {"\xf0\x9f\x9a\x80", "\xf0\x9f\x9a\x80", "\xf0\x9f\x9a\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalName(c.typed), c.kept) << c.typed;
    EXPECT_EQ(nameKey(c.typed), c.key) << c.typed;
    EXPECT_EQ(nameKey(c.kept), c.key) << c.typed;
  }
  EXPECT_NE(nameKey("Örn"), nameKey("Orn"));  // another letter, not another case
  EXPECT_EQ(normalName("\xff" "A"), "\xff" "A");  // not UTF-8: as it is, for the file's check to refuse
}

}  // namespace
}  // namespace skada
