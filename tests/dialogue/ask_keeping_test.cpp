// A question whose empty answer keeps the value it has: a number alone on its line, in range, or
// an empty line; anything else the notice and the question again.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/dialogue.hpp"
#include "support/console_fixture.hpp"

namespace skada {
namespace {

TEST(AskKeeping, AnEmptyLineKeepsTheValueAndAnythingElseIsAskedAgain) {
  const std::string again = "Styrka (nu 7): " + std::string(kNumberOrKeepNotice);
  struct Case {
    const char* typed;
    bool answered;
    std::int64_t value;
    std::string screen;
  } cases[] = {
      {"\n", true, 7, ""},
      {"  \r\n", true, 7, ""},
      {"12\n", true, 12, ""},
      {"0x10\n", true, 16, ""},  // read as every answer is
      {"x\n5\n", true, 5, again},
      {"5 6\n\n", true, 7, again},     // two numbers are not one
      {"-2\n-1\n", true, -1, again},   // below the range
      {"", false, 7, ""},
  };
  for (const Case& c : cases) {
    testing::TestConsole console(c.typed);
    Dialogue dialogue(console.console());
    std::int64_t value = 7;
    EXPECT_EQ(dialogue.askKeeping("Styrka (nu 7): ", -1, 100, value), c.answered) << c.typed;
    EXPECT_EQ(value, c.value) << c.typed;
    EXPECT_EQ(console.text(), c.screen + "Styrka (nu 7): ") << c.typed;
  }
}

}  // namespace
}  // namespace skada
