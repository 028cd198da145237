#include "console/input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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
  for (std::string line; in.readLine(line, 64);) read.push_back("[" + line + "]");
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

// Bytes without end: `size` bytes of `fill`, then `tail`, made as they are read and never held.
class EndlessLine final : public ByteSource {
 public:
  EndlessLine(std::size_t size, char fill, std::string_view tail) : left_(size), fill_(fill), tail_(tail) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    if (left_ == 0) return tail_.read(buffer, capacity);
    const std::size_t size = std::min(capacity, left_);
    std::memset(buffer, fill_, size);
    left_ -= size;
    return size;
  }

 private:
  std::size_t left_;
  char fill_;
  StringSource tail_;
};

TEST(Input, KeepsAtMostTheLongestLineAndOneByteToTellItIsTooLong) {
  const Case cases[] = {
      {"1\nnnnnnnnnnn\n", {"1", "[nnnnnnnnnn]"}},               // ten bytes: whole
      {"1\nnnnnnnnnnnXYZ\nBo\n", {"1", "[nnnnnnnnnnX]", "[Bo]"}},  // eleven kept, the rest dropped
      {"1\n   nnnnnnnnnn   \r\n", {"1", "[nnnnnnnnnn]"}},        // blanks around it are not of it
      {"1\nnnnnn                 \n", {"1", "[nnnnn]"}},           // however many at its end
      {"1\nnnnnn      n\n", {"1", "[nnnnn      ]"}},              // but blanks within it count
      {"1 nnnnnnnnnnnnnnnnnnnnn\n", {"1", "[nnnnnnnnnnn]"}},       // the rest of an answer's line
      {"1\nÅÅÅÅÅÅ\n", {"1", "[ÅÅÅÅÅ\xC3]"}},                       // cut inside a character
  };
  for (const Case& c : cases) {
    StringSource source(c.input);
    Input in(source);
    std::int32_t number = 0;
    std::vector<std::string> read;
    if (in.readNumber(number) == ReadResult::number) read.push_back(std::to_string(number));
    for (std::string line; in.readLine(line, 10);) read.push_back("[" + line + "]");
    EXPECT_EQ(read, c.expected) << c.input;
  }
}

TEST(Input, ALineOfTensOfMegabytesTakesNoMoreThanTheLongestLine) {
  struct Huge {
    char fill;
    const char* tail;
    const char* line;
    const char* next;
  } cases[] = {
      {'x', "\nAnna\n", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "Anna"},
      {' ', "\nAnna\n", "", "Anna"},        // blanks only: an empty line
      {' ', "x\nAnna\n", "x", "Anna"},      // its one letter after them all
      {'\t', "", "", nullptr},               // and no line break before the end of input
  };
  for (const Huge& c : cases) {
    EndlessLine source(std::size_t(64) << 20, c.fill, c.tail);
    Input in(source);
    std::string line;
    ASSERT_TRUE(in.readLine(line, 64)) << c.fill;
    EXPECT_EQ(line, c.line) << int(c.fill);
    EXPECT_LE(line.capacity(), 256u) << int(c.fill);
    if (c.next == nullptr) {
      EXPECT_FALSE(in.readLine(line, 64));
    } else {
      ASSERT_TRUE(in.readLine(line, 64));
      EXPECT_EQ(line, c.next);
    }
  }
}

// What a line of one number was read as before it was read in constant memory: the whole line,
// then the number from it alone and nothing after it. The streamed reading must agree with it.
std::string numberLineTheLongWay(Input& in) {
  std::string line;
  if (!in.readLine(line, std::string::npos - 1)) return "end";
  if (line.empty()) return "empty";
  StringSource typed(line);
  Input number(typed);
  std::int64_t value = 0;
  std::string rest;
  if (number.readNumber(value) == ReadResult::number && !number.readLine(rest, std::string::npos - 1)) {
    return std::to_string(value);
  }
  return "bad";
}

std::string numberLine(Input& in) {
  std::int64_t value = 0;
  switch (in.readNumberLine(value)) {
    case LineNumber::endOfInput: return "end";
    case LineNumber::empty: return "empty";
    case LineNumber::number: return std::to_string(value);
    case LineNumber::notANumber: break;
  }
  return "bad";
}

// Every line of `text` read as a number line, after a first answer read as a number.
std::vector<std::string> numberLines(std::string_view text, std::string (*read)(Input&)) {
  StringSource source(text);
  Input in(source);
  std::vector<std::string> lines;
  std::int32_t first = 0;
  lines.push_back(in.readNumber(first) == ReadResult::number ? std::to_string(first) : "-");
  for (;;) {
    lines.push_back(read(in));
    if (lines.back() == "end") return lines;
  }
}

TEST(Input, ReadsALineOfOneNumber) {
  const Case cases[] = {
      {"1\n12\n\n  -0x10 \r\n", {"1", "12", "empty", "-16", "end"}},
      {"1 7\n", {"1", "7", "end"}},                          // the rest of an answer's line
      {"1 \n \r\t\n", {"1", "empty", "end"}},                 // blanks alone: empty
      {"1\n\v\n\v5\f\n", {"1", "bad", "bad", "end"}},        // a vertical tab is no blank around a line
      {"1\n5 6\n7x\n-\n8", {"1", "bad", "bad", "bad", "8", "end"}},
      {"1\n9223372036854775807\n9223372036854775808\n", {"1", "9223372036854775807", "bad", "end"}},
  };
  for (const Case& c : cases) EXPECT_EQ(numberLines(c.input, numberLine), c.expected) << c.input;
}

TEST(Input, ReadsALineOfOneNumberAsTheWholeLineWouldBeRead) {
  std::mt19937 random(2027);
  const std::string alphabet = "0123456789xX+- \t\r\n\v\fa";
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = int(random() % 24u);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    ASSERT_EQ(numberLines(text, numberLine), numberLines(text, numberLineTheLongWay)) << "text: [" << text << "]";
  }
}

TEST(Input, ALineOfOneNumberOfTensOfMegabytesIsReadWhole) {
  // Leading zeros without end, then 7: the number 7, as it always was; and a line of letters
  // without end: not a number, and the next line answers.
  EndlessLine zeros(std::size_t(64) << 20, '0', "7\n");
  Input in(zeros);
  EXPECT_EQ(numberLine(in), "7");
  EXPECT_EQ(numberLine(in), "end");
  EndlessLine letters(std::size_t(64) << 20, 'x', "\n5\n");
  Input more(letters);
  EXPECT_EQ(numberLine(more), "bad");
  EXPECT_EQ(numberLine(more), "5");
}

}  // namespace
}  // namespace skada
