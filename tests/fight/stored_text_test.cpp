// The one rule for a text of a fight: a name, a bone, a wound line.
#include "fight/stored_text.hpp"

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

}  // namespace
}  // namespace skada
