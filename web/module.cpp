// The rules of a hit as a WebAssembly module for JavaScript (web/package/skada.mjs is the
// interface). Each entry runs the console's own dialogue on typed answers, one per line, so the
// text is the console's bytes on a pipe; the game master's rolls come from a second input, so
// that JavaScript can ask for them one at a time and run the hit again with one roll more.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/hit_questions.hpp"
#include "dialogue/manual_dice.hpp"
#include "listeners/console_hit_report.hpp"
#include "listeners/hit_statistics.hpp"
#include "listeners/json_hit_record.hpp"
#include "rules/damage_types.hpp"
#include "rules/drawn_chance.hpp"
#include "rules/random_source.hpp"
#include "rules/resolve_hit.hpp"

namespace skada {
namespace {

// Hands out one line a read, and notes how much text had been written when it handed out its
// last one: the dialogue reads a line only when it asks, so that is where the report begins.
class LineSource final : public ByteSource {
 public:
  LineSource(std::string_view text, const std::string& written) : text_(text), written_(written) {}

  std::size_t read(char* buffer, std::size_t capacity) override {
    if (text_.empty()) return 0;
    std::size_t size = text_.find('\n');
    size = size == std::string_view::npos ? text_.size() : size + 1;
    if (size > capacity) size = capacity;
    for (std::size_t i = 0; i < size; ++i) buffer[i] = text_[i];
    text_.remove_prefix(size);
    if (text_.empty()) lastReadAt_ = written_.size();
    return size;
  }
  bool exhausted() const { return text_.empty(); }
  std::size_t lastReadAt() const { return lastReadAt_; }

 private:
  std::string_view text_;
  const std::string& written_;
  std::size_t lastReadAt_ = 0;
};

// The game master's rolls, and which roll is wanted when they run out: its prompt starts where
// the text stood when it was asked, and its answer lies from `lowest` to `highest`.
class AskedChance final : public Chance {
 public:
  AskedChance(Console& rolls, StringSink& written) : manual_(rolls), out_(rolls.out), written_(written) {}

  void beginLocation() override { manual_.beginLocation(); }
  int areaDraw() override { return int(ask(1, 10, [&] { return manual_.areaDraw(); })); }
  int subAreaDraw() override { return int(ask(1, 10, [&] { return manual_.subAreaDraw(); })); }
  int woundRoll(std::int32_t woundDie, WoundRollNumber which) override {
    const std::int64_t sides = woundDie < 0 ? -std::int64_t(woundDie) : std::int64_t(woundDie);
    return int(ask(1, sides < INT32_MAX ? sides : INT32_MAX, [&] { return manual_.woundRoll(woundDie, which); }));
  }
  int organDraw() override { return int(ask(1, 10, [&] { return manual_.organDraw(); })); }
  std::int64_t openDice(std::int64_t count, std::string_view purpose) override {
    if (count <= 0) return manual_.openDice(count, purpose);
    return ask(count, kMostOpenDiceTotal, [&] { return manual_.openDice(count, purpose); });
  }

  std::size_t promptAt = 0;
  std::int64_t lowest = 0;
  std::int64_t highest = 0;

 private:
  template <typename Roll>
  std::int64_t ask(std::int64_t low, std::int64_t high, Roll roll) {
    if (stopped()) return 0;
    out_.flush();  // the text before the prompt, so that the prompt alone follows the mark
    promptAt = written_.text.size();
    lowest = low;
    highest = high;
    const auto value = roll();
    if (manual_.stopped()) stop();
    return value;
  }

  ManualChance manual_;
  Output& out_;
  StringSink& written_;
};

// What the last call left for JavaScript to read.
struct Result {
  std::string text;
  std::size_t reportAt = 0;
  std::size_t promptAt = 0;
  double lowest = 0;
  double highest = 0;
  std::uint32_t nextSeed = 0;  // the generator's state after a drawn hit: the next hit's seed
} result;

enum Status : int { kDone = 0, kAnswersEnded = 1, kRollsEnded = 2, kAnswersLeft = 3 };

// The odds of many hits, resolved a chunk at a time so that the page between chunks can show
// progress and stop.
struct Simulation {
  HitAnswers answers;
  std::uint32_t seed = 0;
  RandomSource random;
  DrawnChance chance{random};
  std::unique_ptr<HitStatistics> statistics;
  int status = 0;  // a Status
};


}  // namespace
}  // namespace skada

using namespace skada;

extern "C" {

// One hit from its answers (one a line) and either the seed or, with `ownDice`, the rolls so far
// (one a line). With `json` the text is the hit's record, otherwise the console's transcript.
EMSCRIPTEN_KEEPALIVE int skada_resolve(const char* answers, const char* rolls, int ownDice, std::uint32_t seed,
                                       int json) {
  result = {};
  StringSink written;
  LineSource answerLines(answers, written.text);
  Input in(answerLines);
  const auto out = std::make_unique<Output>(written);
  Console console{in, *out, {}};

  StringSource rollText(rolls);
  Input rollsIn(rollText);
  Console rollsConsole{rollsIn, *out, {}};
  AskedChance asked(rollsConsole, written);
  RandomSource random;
  random.seedRandom(seed);
  DrawnChance drawn(random);
  Chance& chance = ownDice ? static_cast<Chance&>(asked) : drawn;

  Dialogue dialogue(console);
  LocatedHit hit;
  StringSink record;
  HitEnd end = HitEnd::stopped;
  if (askAndDrawHit(dialogue, chance, hit)) {
    out->flush();
    result.reportAt = answerLines.lastReadAt();
    if (json) {
      const auto document = std::make_unique<Output>(record);
      JsonHitRecord listener(*document, {.answers = &hit.answers,
                                         .location = hit.location,
                                         .damageDiceSum = hit.damage.diceSum,
                                         .seed = ownDice ? std::nullopt : std::optional(seed)});
      end = resolveLocatedHit(chance, listener, hit);
    } else {
      ConsoleHitReport report(*out);
      end = resolveLocatedHit(chance, report, hit);
    }
  }
  out->flush();
  result.text = json && end == HitEnd::done ? std::move(record.text) : std::move(written.text);
  result.promptAt = asked.promptAt;
  result.lowest = double(asked.lowest);
  result.highest = double(asked.highest);
  result.nextSeed = random.state();
  if (ownDice && chance.stopped()) return kRollsEnded;
  if (end != HitEnd::done) return kAnswersEnded;
  return answerLines.exhausted() ? kDone : kAnswersLeft;
}

// Asks the questions of the hits to simulate from `answers` (one a line); the hits follow. Each
// simulation is its own, so that several may run side by side between their chunks.
EMSCRIPTEN_KEEPALIVE Simulation* skada_simulation_begin(const char* answers, std::uint32_t seed) {
  auto simulation = std::make_unique<Simulation>();
  simulation->seed = seed;
  simulation->random.seedRandom(seed);
  StringSink written;
  LineSource answerLines(answers, written.text);
  Input in(answerLines);
  DiscardSink nowhere;
  const auto out = std::make_unique<Output>(nowhere);
  Console console{in, *out, {}};
  Dialogue dialogue(console);
  if (!askHitToDrawEachTime(dialogue, simulation->answers)) {
    simulation->status = kAnswersEnded;
  } else if (!answerLines.exhausted()) {
    simulation->status = kAnswersLeft;
  }
  const DamageType* type = damageTypeNumbered(simulation->answers.damageType);
  simulation->statistics =
      std::make_unique<HitStatistics>(type != nullptr && type->severs, simulation->answers.location.rolled);
  return simulation.release();
}

EMSCRIPTEN_KEEPALIVE int skada_simulation_status(const Simulation* simulation) { return simulation->status; }

// Resolves `hits` more hits.
EMSCRIPTEN_KEEPALIVE void skada_simulate(Simulation* simulation, std::uint32_t hits) {
  for (std::uint32_t done = 0; done < hits; ++done) {
    resolveHit(simulation->chance, *simulation->statistics, simulation->answers);
  }
}

// The odds of the hits so far as their JSON record; false before the first hit, which has no odds.
EMSCRIPTEN_KEEPALIVE bool skada_simulation_record(const Simulation* simulation) {
  result = {};
  if (simulation->statistics->hits() == 0) return false;
  StringSink record;
  {
    const auto document = std::make_unique<Output>(record);
    simulation->statistics->writeJson(*document, simulation->answers, simulation->seed);
  }
  result.text = std::move(record.text);
  return true;
}

// The odds of the hits so far as the console's summary prints them; false before the first hit.
EMSCRIPTEN_KEEPALIVE bool skada_simulation_summary(const Simulation* simulation) {
  result = {};
  if (simulation->statistics->hits() == 0) return false;
  StringSink summary;
  {
    const auto out = std::make_unique<Output>(summary);
    simulation->statistics->print(*out, simulation->answers);
  }
  result.text = std::move(summary.text);
  return true;
}

// A share of `whole` as the summary writes it ("5,9 %"), so that a picture of the odds rounds
// as the console does; both below 2^53, as JavaScript numbers hold them exactly.
EMSCRIPTEN_KEEPALIVE void skada_share(double part, double whole) {
  result = {};
  if (!(part >= 0 && whole >= 1 && part <= whole && whole <= 9007199254740992.0)) return;
  StringSink share;
  {
    const auto out = std::make_unique<Output>(share);
    printShare(*out, std::uint64_t(part), std::uint64_t(whole));
  }
  result.text = std::move(share.text);
}

EMSCRIPTEN_KEEPALIVE void skada_simulation_end(Simulation* simulation) { delete simulation; }

EMSCRIPTEN_KEEPALIVE const char* skada_text() { return result.text.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t skada_text_size() { return result.text.size(); }
EMSCRIPTEN_KEEPALIVE std::size_t skada_report_at() { return result.reportAt; }
EMSCRIPTEN_KEEPALIVE std::size_t skada_prompt_at() { return result.promptAt; }
EMSCRIPTEN_KEEPALIVE double skada_roll_lowest() { return result.lowest; }
EMSCRIPTEN_KEEPALIVE double skada_roll_highest() { return result.highest; }
EMSCRIPTEN_KEEPALIVE std::uint32_t skada_next_seed() { return result.nextSeed; }

}  // extern "C"
