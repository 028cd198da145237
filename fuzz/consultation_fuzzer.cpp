// libFuzzer target: arbitrary bytes typed as the whole input of one hit.
//
// The bytes are the answers of a consultation with the generator from a fixed seed, of one with
// the game master's own dice (where the same bytes also answer the dice questions), told both to
// the console's report and to a JSON record, and of a simulation of three hits, each read by the
// console's own number reader. Every answer may take
// any value it reads as: what bounds a run is the chance elements it may draw (BudgetedChance),
// not its numbers. Besides the sanitizers' findings each run must satisfy, whatever the numbers:
// the total damage is the typed damage, or the typed damage plus the dice plus the modifier,
// halved on a quick attack, and the reduced damage is the total less the absorption, both
// worked out here in 128 bits; a finished report ends with its knockback line (metres of at least
// 1) and the reminder; a finished record is one JSON document with the same two figures; a
// finished simulation has its summary; no escape byte without a screen to clear; and the same
// input gives the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "budgeted_chance.hpp"
#include "console/console.hpp"
#include "console/input.hpp"
#include "console/output.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/hit_questions.hpp"
#include "dialogue/manual_dice.hpp"
#include "listeners/console_hit_report.hpp"
#include "listeners/hit_listeners.hpp"
#include "listeners/json_hit_record.hpp"
#include "program/consultation.hpp"
#include "program/simulation.hpp"
#include "rules/drawn_chance.hpp"
#include "rules/random_source.hpp"
#include "rules/resolve_hit.hpp"
#include "rules/sub_areas.hpp"
#include "watched_sink.hpp"

namespace {

using skada::WideInt;
using skada::fuzzing::BudgetedChance;
using skada::fuzzing::WatchedSink;

// Draws a run may make: at most a millisecond or so under the sanitizers, the longest report
// some hundred kilobytes. Enough for a dozen bone checks of a hundred dice, or hundreds of
// wound rolls.
constexpr std::int64_t kDrawBudget = 1 << 11;
constexpr std::uint32_t kSeed = 20240601;
constexpr std::uint64_t kSimulatedHits = 3;

enum class Mode { seeded, manualDice, simulated };

struct Run {
  WatchedSink sink;
  bool finished = false;  // with its whole report or summary
  bool spent = false;     // ended for its budget
  std::optional<skada::LocatedHit> hit;  // every question answered: the report began
  std::int64_t damageDice = 0;
  std::string json;  // the record, with own dice
};

void consult(std::string_view bytes, Mode mode, Run& run) {
  skada::StringSource source(bytes);
  skada::Input in(source);
  skada::Output out(run.sink);
  skada::Console console{in, out, std::string_view()};
  skada::RandomSource random;
  random.seedRandom(kSeed);
  skada::DrawnChance drawn(random);
  skada::ManualChance manual(console);
  const bool ownDice = mode == Mode::manualDice;
  BudgetedChance chance(ownDice ? static_cast<skada::Chance&>(manual) : drawn, kDrawBudget,
                        ownDice ? BudgetedChance::Charge::byAnswers : BudgetedChance::Charge::byDraws);
  if (mode == Mode::simulated) {
    run.finished = skada::runSimulation(console, chance, kSimulatedHits, {}) == skada::ConsultationEnd::done;
  } else {
    // As runConsultation, with the answers kept for the checks.
    skada::Dialogue dialogue(console);
    skada::LocatedHit hit;
    if (skada::askAndDrawHit(dialogue, chance, hit)) {
      out.flush();
      run.sink.mark();
      run.hit = hit;
      skada::ConsoleHitReport report(out);
      if (ownDice) {
        // One resolution told to both listeners: the dice are asked once, as in a fight.
        skada::StringSink document;
        {
          skada::Output json(document);
          skada::JsonHitRecord record(
              json, {.answers = &hit.answers, .location = hit.location, .damageDiceSum = hit.damage.diceSum, .seed = {}});
          skada::HitListeners both(report, record);
          run.finished = skada::resolveLocatedHit(chance, both, hit) == skada::HitEnd::done;
        }
        run.json = std::move(document.text);
      } else {
        run.finished = skada::resolveLocatedHit(chance, report, hit) == skada::HitEnd::done;
      }
    }
  }
  out.flush();
  run.spent = chance.spent();
  run.damageDice = chance.damageDice().value_or(0);
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "consultation fuzzer: %s\n", what);
  std::abort();
}

std::string decimal(WideInt value) {
  std::string digits;
  const bool negative = value < 0;
  do {
    const int digit = int(value % 10);
    digits.insert(digits.begin(), char('0' + (negative ? -digit : digit)));
    value /= 10;
  } while (value != 0);
  return negative ? "-" + digits : digits;
}

// The total damage of an asked hit, worked out from its answers in 128 bits, where no answer can
// make it wrap.
WideInt totalDamageOf(const Run& run) {
  const skada::HitAnswers& answers = run.hit->answers;
  const skada::DamageAnswer& damage = answers.damage;
  WideInt total = damage.typed > 0 ? WideInt(damage.typed) : WideInt(damage.typed) + run.damageDice + damage.modifier;
  if (answers.quickAttackChoice == 2) total /= 2;
  return total;
}

// A whole number of a record as it must stand there: a number within 2^53, beyond it a string.
bool recordHolds(const nlohmann::json& field, WideInt value) {
  constexpr WideInt kExact = WideInt(1) << 53;
  if (value >= -kExact && value <= kExact) return field.is_number_integer() && WideInt(field.get<std::int64_t>()) == value;
  return field.is_string() && field.get<std::string>() == decimal(value);
}

// A finished record is one document on one line, with the damage of the hit.
void checkRecord(const Run& run) {
  if (!run.finished) return;
  if (!run.json.ends_with("}\n") || run.json.find('\n') != run.json.size() - 1) fail("a record is not one line");
  const nlohmann::json record = nlohmann::json::parse(run.json, nullptr, false);
  if (record.is_discarded()) fail("a record that is not JSON");
  const WideInt total = totalDamageOf(run);
  if (!recordHolds(record["totalDamage"], total) || !recordHolds(record["reducedDamage"], total - run.hit->answers.absorption)) {
    fail("a record does not give the total and reduced damage");
  }
}

// The summary and knockback lines of an asked hit, worked out from its answers in 128 bits.
void checkReport(const Run& run) {
  const skada::HitAnswers& answers = run.hit->answers;
  const WideInt total = totalDamageOf(run);
  const WideInt reduced = total - answers.absorption;
  const std::string summary = "Delområde : " + std::string(skada::subAreaName(run.hit->location.subArea)) +
                              "\nTotal skada: " + decimal(total) + "\nReducerad skada: " + decimal(reduced) + "\n";
  if (!run.sink.head().starts_with(summary)) fail("the summary does not give the total and reduced damage");
  if (!run.finished) return;

  const WideInt sum = WideInt(answers.strength) + answers.toughness;
  std::string knockback;
  WideInt metres = 0;
  if (total > sum) {
    metres = (total - sum) / 5 + 1;
    knockback = "Försvararen flyger bak " + decimal(metres) + "m. Och faller till marken.\n";
  } else if (total > sum / 2) {
    metres = (total - sum / 2) / 5 + 1;
    knockback = "Försvararen knuffas tillbaka " + decimal(metres) + "m. I öppningsavstånd.\n";
  }
  if (!knockback.empty() && metres < 1) fail("a knockback of less than a metre");
  if (!run.sink.tail().ends_with(knockback + "Kom ihåg utmattning! \n")) {
    fail("a finished report does not end with its knockback and the reminder");
  }
}

void checkRuns(std::string_view bytes, Mode mode) {
  Run first;
  consult(bytes, mode, first);
  if (first.sink.sawEscape()) fail("an escape byte without screen clearing");
  if (mode == Mode::simulated) {
    if (first.finished && first.sink.tail().find("Utfall av 3 träffar\n") == std::string::npos) {
      fail("a finished simulation has no summary");
    }
  } else if (first.hit) {
    checkReport(first);
    if (mode == Mode::manualDice) checkRecord(first);
  }
  if (!first.finished && !first.spent && first.sink.tail().ends_with("Kom ihåg utmattning! \n")) {
    fail("a reminder after the input ended");
  }

  Run second;
  consult(bytes, mode, second);
  if (second.finished != first.finished || second.spent != first.spent || !second.sink.sameBytesAs(first.sink) ||
      second.json != first.json) {
    fail("the same input gave a different run");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkRuns(bytes, Mode::manualDice);
  checkRuns(bytes, Mode::seeded);
  checkRuns(bytes, Mode::simulated);
  return 0;
}
