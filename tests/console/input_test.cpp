#include "console/input.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace skada {
namespace {

// Reads every answer of `text` until the input ends; a bad answer shows as "bad" and its line
// is dropped, as the dialogue does.
std::vector<std::string> answers(std::string_view text) {
  StringSource source(text);
  Input in(source);
  std::vector<std::string> read;
  for (;;) {
    std::int32_t value = 0;
    ReadResult result = in.readNumber(value);
    if (result == ReadResult::endOfInput) return read;
    if (result == ReadResult::notANumber) {
      read.push_back("bad");
      in.discardLine();
    } else {
      read.push_back(std::to_string(value));
    }
  }
}

struct Case {
  const char* input;
  std::vector<std::string> expected;
};

TEST(Input, ReadsNumbersAsTheConsoleAlwaysDid) {
  const Case cases[] = {
      {"12\n", {"12"}},
      {"  \n\t 7 \n", {"7"}},
      {"-3\n+4\n", {"-3", "4"}},
      {"010\n", {"8"}},
      {"08\n", {"0", "8"}},            // the 8 cannot continue an octal number: it answers next
      {"0x1A 0X1a -0x10\n", {"26", "26", "-16"}},
      {"12abc\n5\n", {"12", "bad", "5"}},  // the rest of the line answers the next question
      {"1 2 3\n", {"1", "2", "3"}},
      {"2147483647 -2147483648 -0x80000000\n", {"2147483647", "-2147483648", "-2147483648"}},
      {"2147483648\n1\n", {"bad", "1"}},
      {"-2147483649\n1\n", {"bad", "1"}},
      {"99999999999999999999999\n4\n", {"bad", "4"}},
      {"-\n+\n- 5\n6\n", {"bad", "bad", "bad", "6"}},
      {"abc 5\n6\n", {"bad", "6"}},      // a bad answer drops the rest of its line
      {"0x\n0xg\n3\n", {"bad", "bad", "3"}},
      {"09\n", {"0", "9"}},
      {"1e5\n", {"1", "bad"}},
      {"", {}},
      {"   \n\n", {}},
      {"42", {"42"}},                     // the last answer needs no line break
  };
  for (const Case& c : cases) EXPECT_EQ(answers(c.input), c.expected) << "input: " << c.input;
}

// The stream library's integer extraction with no number base is the reference: on any text
// of number-like characters both read the same values and leave the same rest.
template <typename Int>
void expectAgreementWithTheStreamLibrary(int maxLength) {
  std::mt19937 random(2024);
  const std::string alphabet = "0123456789abcdefxX+- \n78";
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    int length = int(random() % unsigned(maxLength));
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];

    std::istringstream reference(text);
    reference.unsetf(std::ios::basefield);
    Int expected = 0;
    reference >> expected;
    bool referenceRead = !reference.fail();

    StringSource source(text);
    Input in(source);
    Int value = 0;
    ReadResult result = in.readNumber(value);
    ASSERT_EQ(result == ReadResult::number, referenceRead) << "text: [" << text << "]";
    if (!referenceRead) continue;
    ASSERT_EQ(value, expected) << "text: [" << text << "]";

    // The rest of the text must be left alike: compare the next answers read from both.
    Int next = 0;
    Int referenceNext = 0;
    reference >> referenceNext;
    ReadResult nextResult = in.readNumber(next);
    ASSERT_EQ(nextResult == ReadResult::number, !reference.fail()) << "text: [" << text << "]";
    if (!reference.fail()) {
      ASSERT_EQ(next, referenceNext) << "text: [" << text << "]";
    }
  }
}

TEST(Input, AgreesWithTheStreamLibraryOnRandomText) { expectAgreementWithTheStreamLibrary<std::int32_t>(12); }

// Totals of many dice are read in 64 bits, by the same rules; long digit runs reach its edges.
TEST(Input, WideAnswersAgreeWithTheStreamLibrary) { expectAgreementWithTheStreamLibrary<std::int64_t>(26); }

TEST(Input, WideAnswersStopAtTheEdgesOfTheirRange) {
  const std::pair<const char*, const char*> cases[] = {
      {"9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"-0x8000000000000000", "-9223372036854775808"},
      {"-01000000000000000000000", "-9223372036854775808"},  // 2^63 in octal
      {"01000000000000000000000", "bad"},
      {"9223372036854775808", "bad"},
      {"-9223372036854775809", "bad"},
      {"0x10000000000000000", "bad"},             // would wrap to 0 in 64 bits
      {"184467440737095516160", "bad"},           // would wrap to 0 too
      {"4294967296", "4294967296"},
  };
  for (auto [text, expected] : cases) {
    StringSource source(text);
    Input in(source);
    std::int64_t value = 0;
    ReadResult result = in.readNumber(value);
    EXPECT_EQ(result == ReadResult::number ? std::to_string(value) : "bad", expected) << text;
  }
}

// Reads a number and then lines, as a fight reads a name after "Vad nu?", until the input ends.
std::vector<std::string> linesAfterANumber(std::string_view text) {
  StringSource source(text);
  Input in(source);
  std::int32_t number = 0;
  std::vector<std::string> read;
  if (in.readNumber(number) == ReadResult::number) read.push_back(std::to_string(number));
  for (std::string line; in.readLine(line);) read.push_back("[" + line + "]");
  return read;
}

TEST(Input, ReadsLinesAsTypedEmptyOnesToo) {
  const Case cases[] = {
      {"1\nAnna\n", {"1", "[Anna]"}},                    // the rest of the answer's line is not a line
      {"1  \r\n\nBo\n", {"1", "[]", "[Bo]"}},           // an empty line is one
      {"1 Åsa \n", {"1", "[Åsa]"}},                       // a name on the answer's line
      {"1\n  Gudrun  \r\n\t\n", {"1", "[Gudrun]", "[]"}},  // blanks around a name are not of it
      {"1\nOrm", {"1", "[Orm]"}},                         // the last line without its break
      {"1", {"1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(linesAfterANumber(c.input), c.expected) << c.input;
}

TEST(Input, KnowsALineStartAcrossTheBuffer) {
  // The answer the last byte of one buffer of 4096, its line break and the empty line in the next.
  std::string text(4095, ' ');
  text += "7\n\nAnna\n";
  text.replace(4094, 1, "\n");
  const std::vector<std::string> expected{"7", "[]", "[Anna]"};
  EXPECT_EQ(linesAfterANumber(text), expected);
}

}  // namespace
}  // namespace skada
