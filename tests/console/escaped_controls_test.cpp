// A path or argument shown on a terminal: its control bytes written out, everything else as it is.
#include "console/escaped_controls.hpp"

#include <gtest/gtest.h>

#include <string>

namespace skada {
namespace {

TEST(EscapedControls, WritesOutEveryControlAndKeepsEverythingElse) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"/home/gm/strid.sqlite", "/home/gm/strid.sqlite"},
      {"C:\\Users\\Spelledare\\strid.sqlite", "C:\\Users\\Spelledare\\strid.sqlite"},  // a backslash stays
      {"Åsa/漢字 strid.sqlite", "Åsa/漢字 strid.sqlite"},
      // The title set and the screen cleared, as a tester typed it.
      {"x\x1b]0;ägd\a\x1b[2J.sqlite", "x\\e]0;ägd\\a\\e[2J.sqlite"},
      {std::string("\a\b\t\n\v\f\r", 7), "\\a\\b\\t\\n\\v\\f\\r"},
      {std::string("\0\x01\x06\x0e\x1a\x1f\x7f", 7), "\\x00\\x01\\x06\\x0E\\x1A\\x1F\\x7F"},
      {" ~", " ~"},                                      // the printable edges of ASCII
      {"a\xc2\x9b" "2Jb", "a\\xC2\\x9B2Jb"},             // a C1 control in UTF-8: the CSI
      {"\xc2\x80\xc2\x9f\xc2\xa0", "\\xC2\\x80\\xC2\\x9F\xc2\xa0"},  // U+0080, U+009F; U+00A0 is kept
      {"a\x9b" "b", "a\\x9Bb"},                           // the CSI as one byte, no UTF-8
      {"\xc3", "\\xC3"},                                  // a character cut short at the end
      {"\xc3(", "\\xC3("},                                // or by a byte that does not continue it
      {"\xc0\xaf", "\\xC0\\xAF"},                         // "/" in too long a form
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                // a surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},        // past U+10FFFF
      {"\xf0\x9f\x97\xa1\xef\xbf\xbf", "\xf0\x9f\x97\xa1\xef\xbf\xbf"},  // four bytes, and U+FFFF
      {"\xff\xfe", "\\xFF\\xFE"},
  };
  for (const Case& c : cases) EXPECT_EQ(escapedControls(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace skada
