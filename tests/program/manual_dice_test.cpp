// The game master's own dice: each chance element asked at its moment, refused outside its
// range, and, for the same rolls, the very report a drawn consultation prints.
#include "dialogue/manual_dice.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "program/consultation.hpp"
#include "rules/drawn_chance.hpp"
#include "rules/random_source.hpp"
#include "support/console_fixture.hpp"
#include "support/scripted_chance.hpp"

namespace skada {
namespace {

using testing::ScriptedChance;
using testing::TestConsole;

struct Consulted {
  ConsultationEnd end;
  std::string text;
};

Consulted consultManually(std::string_view answers) {
  TestConsole console(answers);
  ManualChance chance(console.console());
  ConsultationEnd end = runConsultation(console.console(), chance);
  return {end, console.text()};
}

Consulted consultScripted(std::string_view answers, ScriptedChance& chance) {
  TestConsole console(answers);
  ConsultationEnd end = runConsultation(console.console(), chance);
  return {end, console.text()};
}

const std::regex kDieQuestion("Slå (T|OB)[0-9]+(T6)? för [^:\n]*: ");

std::string withoutDieQuestions(const std::string& text) { return std::regex_replace(text, kDieQuestion, ""); }

std::vector<std::string> dieQuestions(const std::string& text) {
  std::vector<std::string> asked;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kDieQuestion); it != std::sregex_iterator(); ++it) {
    asked.push_back(it->str());
  }
  return asked;
}

TEST(ManualDice, AsksEveryChanceElementWhereItWouldBeDrawn) {
  // A lethal cut on a normal roll: T10 1 is the head, then 5 the skull; 45 makes four wound
  // rolls, and the severing check rolls 4 + 1 - 3 = 2 dice.
  Consulted manual = consultManually("1\n2\n1\n1\n5\n2\n45\n1\n1\n12\n10\n3\n7\n10\n1\n13\n");
  EXPECT_EQ(manual.end, ConsultationEnd::done);
  EXPECT_EQ(dieQuestions(manual.text),
            (std::vector<std::string>{"Slå T10 för träffområde: ", "Slå T10 för delområde: ",
                                      "Slå T10 för sår 1 av 4: ", "Slå T10 för sår 2 av 4: ",
                                      "Slå T10 för sår 3 av 4: ", "Slå T10 för sår 4 av 4: ",
                                      "Slå OB2T6 för avhuggning: "}));
  // The location is rolled once the roll mode is chosen and the screen cleared; each wound roll
  // comes before its row, the severing check after the last.
  EXPECT_NE(manual.text.find("Välj delområde\n<CLS>Slå T10 för träffområde: Slå T10 för delområde: <CLS>"
                             "Finns det någon rustning på område Skalle?"),
            std::string::npos);
  EXPECT_NE(manual.text.find("Reducerad skada: 45\nSlå T10 för sår 1 av 4: Kraftig blödning. \n"
                             "Slå T10 för sår 2 av 4: Jack i kraniet. \n"),
            std::string::npos);
  EXPECT_NE(manual.text.find("Slå OB2T6 för avhuggning: Skalle är av.\nTrauma"), std::string::npos);

  ScriptedChance chance;
  chance.areaDraws = {1};
  chance.subAreaDraws = {5};
  chance.woundRolls = {3, 7, 10, 1};  // a wound roll is the face itself, a ten too
  chance.diceSums = {13};
  Consulted drawn = consultScripted("1\n2\n1\n2\n45\n1\n1\n12\n10\n", chance);
  EXPECT_EQ(withoutDieQuestions(manual.text), drawn.text);
}

TEST(ManualDice, AsksTheDamageDiceTheJawAndTheOrganAtTheirMoment) {
  // A stab to the face (typed), damage 0 with 2 dice and +3: OB2T6 9 makes 12, one wound roll
  // of 6 is the jaw row, which counts the teeth first.
  Consulted face = consultManually("3\n5\n1\n2\n0\n2\n3\n9\n1\n1\n10\n10\n6\n3\n");
  EXPECT_EQ(face.end, ConsultationEnd::done);
  EXPECT_EQ(dieQuestions(face.text), (std::vector<std::string>{"Slå OB2T6 för skadan: ", "Slå T10 för sår 1 av 1: ",
                                                                "Slå OB1T6 för tänder: "}));
  EXPECT_NE(face.text.find("Skriv in modifiering : Slå OB2T6 för skadan: 1: Utan målpunkter."), std::string::npos);
  EXPECT_NE(face.text.find("Total skada: 12\n"), std::string::npos);
  EXPECT_NE(face.text.find("Slå T10 för sår 1 av 1: Slå OB1T6 för tänder: Käken: 3"), std::string::npos);

  // A cut to the belly (typed area 5: the sub-area is still rolled), wound roll 1 strikes an
  // organ; a T10 of 10 is the organ table's 0, as a draw of 0 is.
  Consulted belly = consultManually("1\n1\n4\n5\n3\n2\n10\n1\n1\n10\n10\n1\n10\n");
  EXPECT_EQ(belly.end, ConsultationEnd::done);
  EXPECT_EQ(dieQuestions(belly.text),
            (std::vector<std::string>{"Slå T10 för delområde: ", "Slå T10 för sår 1 av 1: ", "Slå T10 för organ: "}));
  ScriptedChance chance;
  chance.subAreaDraws = {3};
  chance.woundRolls = {1};
  chance.organDraws = {0};
  Consulted drawn = consultScripted("1\n1\n4\n5\n2\n10\n1\n1\n10\n10\n", chance);
  EXPECT_EQ(withoutDieQuestions(belly.text), drawn.text);
}

TEST(ManualDice, AsksNothingThatDecidesNothing) {
  struct Case {
    const char* answers;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      // The chest has one sub-area: no sub-area question. Damage 5 makes no wound roll.
      {"2\n4\n4\n2\n5\n1\n1\n10\n10\n", {}},
      // A typed sub-area and typed damage: nothing to roll at all.
      {"2\n5\n2\n2\n5\n1\n1\n10\n10\n", {}},
      // Damage 0 with no dice: no damage question, and a wound die of 0 makes no wound roll.
      {"2\n5\n2\n2\n0\n0\n20\n0\n1\n10\n10\n", {}},
      // A negative wound die -4 is rolled as a T4.
      {"2\n5\n2\n2\n10\n-4\n1\n10\n10\n4\n", {"Slå T4 för sår 1 av 1: "}},
      // The aim-point answer 2 rolls T6.
      {"2\n5\n2\n2\n10\n2\n1\n10\n10\n4\n", {"Slå T6 för sår 1 av 1: "}},
  };
  for (const Case& c : cases) {
    Consulted run = consultManually(c.answers);
    EXPECT_EQ(run.end, ConsultationEnd::done) << c.answers;
    EXPECT_EQ(dieQuestions(run.text), c.asked) << c.answers;
  }
}

TEST(ManualDice, RefusesAnAnswerOutsideTheDieAndAsksAgain) {
  // T10 for the area: 0, 11, a word and -1 are refused (the 7 after -1 goes with its line, as
  // after any bad answer); OB3T6 refuses a total of 2, naming its range; a T4 wound roll refuses
  // 5 and 0.
  Consulted run = consultManually(
      "2\n1\n0\n11\nett\n-1 7\n1\n5\n2\n0\n3\n0\n2\n12\n-4\n1\n10\n10\n5\n0\n4\n");
  EXPECT_EQ(run.end, ConsultationEnd::done);
  const std::string area = "Slå T10 för träffområde: ";
  const std::string notice = "Svara med ett heltal.\n";
  EXPECT_NE(run.text.find("<CLS>" + area + notice + area + notice + area + notice + area + notice + area +
                          "Slå T10 för delområde: <CLS>"),
            std::string::npos);
  const std::string damage = "Slå OB3T6 för skadan: ";
  EXPECT_NE(run.text.find(damage + "Svara med ett heltal från 3 till 1000000000000000.\n" + damage + "1: Utan"),
            std::string::npos);
  const std::string wound = "Slå T4 för sår 1 av 1: ";
  EXPECT_NE(run.text.find(wound + notice + wound + notice + wound), std::string::npos);
  EXPECT_NE(run.text.find("Delområde : Skalle\nTotal skada: 12\n"), std::string::npos);
}

TEST(ManualDice, ASumOfDiceBeyondItsRangeIsRefusedAndOneAtItsEdgeFeedsEveryFigureExactly) {
  // A crushing blow typed onto the skull, absorption -2^31, damage 0 with 3 dice and +2^31 - 1,
  // no wound rolls (aim-point answer 0), strength and toughness -2^31. The total of the dice:
  // 2^63 is no 64-bit number at all; 2^63 - 1 (which once wrapped the total damage) and
  // 10^15 + 1 lie above the range, 2 below it; 10^15 is taken.
  Consulted run = consultManually(
      "2\n5\n2\n1\n-2147483648\n0\n3\n2147483647\n"
      "9223372036854775808\n9223372036854775807\n1000000000000001\n2\n1000000000000000\n"
      "0\n1\n-2147483648\n-2147483648\n");
  EXPECT_EQ(run.end, ConsultationEnd::done);
  const std::string dice = "Slå OB3T6 för skadan: ";
  const std::string outside = "Svara med ett heltal från 3 till 1000000000000000.\n";
  EXPECT_NE(run.text.find("Skriv in modifiering : " + dice + "Svara med ett heltal.\n" + dice + outside + dice +
                          outside + dice + outside + dice + "1: Utan målpunkter.\n"),
            std::string::npos);
  // Total 10^15 + 2^31 - 1, reduced 2^31 more; U = R / 10 + 1 = 100000429496730 and the skull's
  // base amounts are 2U, 3U and none; strength plus toughness is -2^32, so the defender flies
  // (10^15 + 2^31 - 1 + 2^32) / 5 + 1 metres.
  EXPECT_TRUE(run.text.ends_with("Delområde : Skalle\nTotal skada: 1000002147483647\n"
                                 "Reducerad skada: 1000004294967295\n"
                                 "Trauma        : 200000858993460\nSmärta        : 300001288490190\n"
                                 "Blödningstakt : 0\n"
                                 "Försvararen flyger bak 200001288490189m. Och faller till marken.\n"
                                 "Kom ihåg utmattning! \n"))
      << run.text;
}

TEST(ManualDice, TheInputEndingAtADieQuestionEndsTheRun) {
  Consulted run = consultManually("1\n2\n1\n");
  EXPECT_EQ(run.end, ConsultationEnd::inputEnded);
  EXPECT_TRUE(run.text.ends_with("Slå T10 för träffområde: "));
}

// --- The same rolls give the same report -------------------------------------------------------

// Hands the typed answers over one line a read, so that it is known how many had been read
// when each chance element was drawn.
class LineSource final : public ByteSource {
 public:
  explicit LineSource(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    if (delivered_ == lines_.size()) return 0;
    const std::string& line = lines_[delivered_++];
    if (line.size() > capacity) throw std::logic_error("line longer than the read");
    line.copy(buffer, line.size());
    return line.size();
  }
  std::size_t delivered() const { return delivered_; }

 private:
  std::vector<std::string> lines_;
  std::size_t delivered_ = 0;
};

// Draws from the generator and notes each chance element as the game master would type it,
// after how many typed answers it came.
class RecordingChance final : public Chance {
 public:
  RecordingChance(RandomSource& random, const LineSource& typed) : drawn_(random), typed_(typed) {}

  struct Roll {
    std::size_t afterAnswers;
    std::int64_t typed;
  };
  std::vector<Roll> rolls;

  void beginLocation() override { drawn_.beginLocation(); }
  int areaDraw() override { return noteTen(drawn_.areaDraw()); }
  int subAreaDraw() override { return noteTen(drawn_.subAreaDraw()); }
  int woundRoll(std::int32_t woundDie, WoundRollNumber which) override {
    int roll = drawn_.woundRoll(woundDie, which);
    note(roll);
    return roll;
  }
  int organDraw() override { return noteTen(drawn_.organDraw()); }
  std::int64_t openDice(std::int64_t count, std::string_view purpose) override {
    std::int64_t sum = drawn_.openDice(count, purpose);
    if (count > 0) note(sum);  // no dice are asked for
    return sum;
  }

 private:
  void note(std::int64_t typed) { rolls.push_back({typed_.delivered(), typed}); }
  int noteTen(int draw) {
    note(draw == 0 ? 10 : draw);
    return draw;
  }

  DrawnChance drawn_;
  const LineSource& typed_;
};

// A random dialogue of one hit of `damageType`; now and then an answer the menus do not know.
std::vector<std::string> randomDialogue(std::mt19937& random, int damageType) {
  auto pick = [&](int lowest, int highest) {
    return std::to_string(lowest + int(random() % unsigned(highest - lowest + 1)));
  };
  std::vector<std::string> lines = {std::to_string(damageType)};
  if (damageType == 1) lines.push_back(pick(1, 2));
  std::string location = pick(1, 5);
  lines.push_back(location);
  if (location == "4") lines.push_back(pick(1, 7));
  if (location == "5") lines.push_back(pick(0, 27));
  std::string armour = pick(1, 2);
  lines.push_back(armour);
  if (armour == "1") lines.push_back(pick(-3, 12));
  std::string damage = random() % 3 == 0 ? pick(-5, 0) : pick(1, 90);
  lines.push_back(damage);
  if (std::stoi(damage) <= 0) {
    lines.push_back(pick(0, 8));
    lines.push_back(pick(-3, 20));
  }
  lines.push_back(random() % 8 == 0 ? pick(-5, 12) : pick(1, 2));  // the aim points, or a wound die
  lines.push_back(pick(1, 2));
  lines.push_back(pick(1, 25));
  lines.push_back(pick(1, 25));
  for (std::string& line : lines) line += '\n';
  return lines;
}

TEST(ManualDice, TheSameRollsTypedInGiveTheReportOfTheDrawnRun) {
  std::mt19937 dialogues(77);
  int compared = 0;
  for (std::uint32_t seed = 0; seed < 1000; ++seed) {
    for (int damageType = 1; damageType <= 3; ++damageType) {
      std::vector<std::string> lines = randomDialogue(dialogues, damageType);

      LineSource typed(lines);
      Input in(typed);
      StringSink drawnText;
      Output out(drawnText);
      Console drawnConsole{in, out, testing::kClear};
      RandomSource random;
      random.seedRandom(seed);
      RecordingChance recording(random, typed);
      ASSERT_EQ(runConsultation(drawnConsole, recording), ConsultationEnd::done);

      // The typed answers with each roll after the answer it followed.
      std::string answers;
      std::size_t next = 0;
      for (std::size_t line = 0; line <= lines.size(); ++line) {
        if (line > 0) answers += lines[line - 1];
        for (; next < recording.rolls.size() && recording.rolls[next].afterAnswers == line; ++next) {
          answers += std::to_string(recording.rolls[next].typed) + "\n";
        }
      }
      ASSERT_EQ(next, recording.rolls.size());

      Consulted manual = consultManually(answers);
      ASSERT_EQ(manual.end, ConsultationEnd::done) << "seed " << seed << "\n" << answers;
      ASSERT_EQ(dieQuestions(manual.text).size(), recording.rolls.size()) << "seed " << seed << "\n" << answers;
      ASSERT_EQ(withoutDieQuestions(manual.text), drawnText.text) << "seed " << seed << "\n" << answers;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 3000);
}

}  // namespace
}  // namespace skada
