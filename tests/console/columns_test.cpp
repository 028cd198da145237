// How wide a text stands on a terminal, by Unicode's data.
#include "console/columns.hpp"

#include <utf8proc.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace skada {
namespace {

TEST(Columns, EachCharacterTakesTheColumnsATerminalGivesIt) {
  struct Case {
    std::string_view text;
    std::size_t columns;
  };
  const Case cases[] = {
      {"Åsa", 3},
      {"A\xcc\x8a" "sa", 3},  // A and a ring above: one column for the two
      {"漢字", 4},
      {"\xf0\x9f\x9a\x80", 2},  // 🚀
      {"\xf0\x9f\x98\x80", 2},  // 😀
      {"Li\xe2\x81\xa6\xe2\x81\xa6\xe2\x81\xa6", 2},  // U+2066, a direction isolate, shows nothing
      {"a\xe2\x80\x8b" "b", 2},                       // U+200B, a zero-width space
      {"\xef\xbc\xa1", 2},                            // a full-width A
      {"\xea\xb0\x80", 2},                            // 가, a Hangul syllable
      {"\xd7\x90", 1},                                // א
      {"\xff", 1},                                    // a byte that is not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(terminalColumns(c.text), c.columns) << c.text;
}

// Below U+0300 the columns are counted without the library's tables: one for each character
// there that prints, which is what the data says of every one of them.
TEST(Columns, BelowTheCombiningMarksEveryPrintedCharacterIsOneColumnAsTheDataSays) {
  for (utf8proc_int32_t point = 0x20; point < 0x300; ++point) {
    if (point >= 0x7f && point < 0xa0) continue;  // DEL and C1, never printed
    utf8proc_uint8_t bytes[4];
    const auto length = utf8proc_encode_char(point, bytes);
    const std::string text(reinterpret_cast<const char*>(bytes), std::size_t(length));
    EXPECT_EQ(terminalColumns(text), std::size_t(utf8proc_charwidth(point))) << point;
  }
}

TEST(Columns, AWideCharacterIsNeverCutInHalf) {
  const std::string rockets = "\xf0\x9f\x9a\x80\xf0\x9f\x9a\x80\xf0\x9f\x9a\x80";  // six columns
  EXPECT_EQ(cutToColumns(rockets, 6), rockets);
  EXPECT_EQ(cutToColumns(rockets, 5), "\xf0\x9f\x9a\x80\xf0\x9f\x9a\x80…");
  EXPECT_EQ(cutToColumns(rockets, 4), "\xf0\x9f\x9a\x80…");
  EXPECT_EQ(padToColumns("\xf0\x9f\x9a\x80", 4), "\xf0\x9f\x9a\x80  ");
  EXPECT_EQ(foldToColumns(rockets, 5, 0), "\xf0\x9f\x9a\x80\xf0\x9f\x9a\x80\n\xf0\x9f\x9a\x80");
}

}  // namespace
}  // namespace skada
