// libFuzzer target: arbitrary bytes typed as the whole input of one consultation.
//
// The bytes go through the program exactly as a shell would start it (runProgram with a fixed
// --seed, again with --manual-dice, where the same bytes also answer the dice questions, again
// with --manual-dice --json, and as a simulation of three hits),
// read by the console's own number reader, with the report kept in memory and no screen
// clearing. Besides the sanitizers' findings the run must end in one of the program's two ways:
// a report that ends with the closing reminder (status 0), or the end-of-input notice with no
// report (status 1); and the same input must give the same bytes twice. With --json a finished
// run writes one valid JSON document and nothing else, and an ended one writes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "console/input.hpp"
#include "console/output.hpp"
#include "program/command_line.hpp"

namespace {

// Inputs whose numbers would ask for an enormous amount of dice or wound rolls are passed over,
// and nothing else. The work of a hit grows with the reduced damage R: R / 10 wound rolls, and a
// bone check in a row rolls about R / 10 dice, so up to (R / 10)^2 draws. R comes from four
// answers: the typed damage, the dice count (open-ended dice, some 3.75 each on average), the
// modifier and the absorption (a negative one adds to R). With each of them within +-2000 an
// input stays below about 1400 wound rolls and a million draws, milliseconds per run. Every other
// answer (sub-area, wound die, strength, toughness, menus) takes any 32-bit value. With the game
// master's own dice every roll is an answer, so the input itself bounds the work: no bound there.
constexpr std::int32_t kAnswerBound = 2000;

bool withinBound(std::int32_t value) { return value >= -kAnswerBound && value <= kAnswerBound; }

// Reads the answers in the order the dialogue asks for them, the same way the dialogue reads
// them: a bad answer drops the rest of its line and the question is asked again. Returns false
// if one of the four answers above lies beyond the bound.
bool workIsBounded(std::string_view bytes) {
  skada::StringSource source(bytes);
  skada::Input in(source);
  auto answer = [&in](std::int32_t& value) {
    for (;;) {
      switch (in.readNumber(value)) {
        case skada::ReadResult::number: return true;
        case skada::ReadResult::endOfInput: return false;
        case skada::ReadResult::notANumber: in.discardLine(); break;
      }
    }
  };
  std::int32_t damageType = 0, lethal = 0, location = 0, area = 0, subArea = 0, armour = 0;
  std::int32_t absorption = 0, damage = 0, dice = 0, modifier = 0;
  if (!answer(damageType)) return true;
  if (damageType == 1 && !answer(lethal)) return true;
  if (!answer(location)) return true;
  if (location == 4 && !answer(area)) return true;
  if (location == 5 && !answer(subArea)) return true;
  if (!answer(armour)) return true;
  absorption = armour == 2 ? 0 : armour;
  if (armour == 1 && !answer(absorption)) return true;
  if (!withinBound(absorption)) return false;
  if (!answer(damage)) return true;
  if (!withinBound(damage)) return false;
  if (damage > 0) return true;
  if (!answer(dice)) return true;
  if (!withinBound(dice)) return false;
  if (!answer(modifier)) return true;
  return withinBound(modifier);
}

struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
};

enum class Mode { seeded, manualDice, manualJson, simulated };

Outcome consult(std::string_view bytes, Mode mode) {
  static constexpr std::string_view kSeeded[] = {"--seed", "20240601"};
  static constexpr std::string_view kManual[] = {"--manual-dice"};
  static constexpr std::string_view kManualJson[] = {"--manual-dice", "--json"};
  static constexpr std::string_view kSimulated[] = {"--seed", "20240601", "--simulate", "3"};
  skada::StringSource in(bytes);
  skada::StringSink out;
  skada::StringSink err;
  Outcome outcome;
  std::span<const std::string_view> arguments = kSeeded;
  if (mode == Mode::manualDice) arguments = kManual;
  if (mode == Mode::manualJson) arguments = kManualJson;
  if (mode == Mode::simulated) arguments = kSimulated;
  outcome.status = skada::runProgram(arguments, {in, out, err, std::string_view()}, 0);
  outcome.out = std::move(out.text);
  outcome.err = std::move(err.text);
  return outcome;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "consultation fuzzer: %s\n", what);
  std::abort();
}

constexpr std::string_view kReminder = "Kom ihåg utmattning! \n";
constexpr std::string_view kInputEnded = "skada: indata tog slut innan alla frågor var besvarade.\n";

void checkRuns(std::string_view bytes, Mode mode) {
  Outcome first = consult(bytes, mode);
  switch (first.status) {
    case skada::kExitDone:
      if (mode == Mode::manualJson) {
        if (!first.out.ends_with("}\n") || !nlohmann::json::accept(first.out)) {
          fail("a record that is not one JSON document");
        }
        if (!first.err.empty()) fail("a finished record wrote to standard error");
        break;
      }
      if (mode != Mode::simulated && !first.out.ends_with(kReminder)) {
        fail("a finished consultation does not end with the reminder");
      }
      if (mode == Mode::simulated && first.out.find("Utfall av 3 träffar\n") == std::string::npos) {
        fail("a finished simulation has no summary");
      }
      if (!first.err.empty()) fail("a finished consultation wrote to standard error");
      break;
    case skada::kExitInputEnded:
      if (first.err != kInputEnded) fail("the input ended without the notice on standard error");
      if (first.out.find("Kom ihåg") != std::string::npos) fail("a report after the input ended");
      if (mode == Mode::manualJson && !first.out.empty()) fail("a partial record after the input ended");
      break;
    default:
      fail("an exit status other than 0 or 1 for a consultation");
  }
  if (first.out.find('\x1b') != std::string::npos) fail("an escape byte without screen clearing");

  Outcome second = consult(bytes, mode);
  if (second.status != first.status || second.out != first.out || second.err != first.err) {
    fail("the same input gave a different run");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkRuns(bytes, Mode::manualDice);
  checkRuns(bytes, Mode::manualJson);
  if (!workIsBounded(bytes)) return 0;
  checkRuns(bytes, Mode::seeded);
  checkRuns(bytes, Mode::simulated);
  return 0;
}
