// The rules of a hit as a WebAssembly module for JavaScript (web/package/skada.mjs is the
// interface). JavaScript hands over the answers as numbers, one for each question of the hit's
// table (kHitQuestions); the module asks the console's own questions of them, so that the
// transcript is the console's bytes on a pipe, and resolves each hit once for its report and its
// record together. The game master's rolls are awaited one at a time where the rules ask for them.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "awaited_dice.hpp"
#include "module_result.hpp"
#include "console/output.hpp"
#include "dialogue/hit_questions.hpp"
#include "listeners/console_hit_report.hpp"
#include "listeners/hit_listeners.hpp"
#include "listeners/hit_statistics.hpp"
#include "listeners/json_hit_record.hpp"
#include "module_answers.hpp"
#include "rules/damage_types.hpp"
#include "rules/chosen_dice.hpp"
#include "rules/drawn_chance.hpp"
#include "rules/hit_steps.hpp"
#include "rules/random_source.hpp"
#include "rules/resolve_hit.hpp"
#include "rules/sub_areas.hpp"
#include "rules_data.hpp"

namespace skada {
namespace {

// The game master's rolls (those already given first) or the generator from a seed.
struct Dice {
  Dice(std::optional<std::span<const std::int64_t>> ownRolls, std::uint32_t seed, Output& transcript,
       StringSink& written)
      : chosen(ownRolls.has_value(), random, ownRolls.value_or(std::span<const std::int64_t>()), transcript, written) {
    random.seedRandom(seed);
  }
  std::vector<std::int64_t> rolls() const { return chosen.ownDice() != nullptr ? chosen.ownDice()->rolls() : std::vector<std::int64_t>(); }

  RandomSource random;
  ChosenDice<AwaitedDice> chosen;
};

// The transcript with each own roll typed where its prompt ends, as a terminal shows it.
void typeRolls(const AwaitedDice& dice, ModuleResult& result) {
  std::size_t from = 0;
  result.typedReportAt = result.reportAt;
  for (const AwaitedDice::Typed& typed : dice.typed()) {
    result.text(ModuleText::typedTranscript).append(result.text(ModuleText::transcript), from, typed.at - from);
    const std::string line = std::to_string(typed.roll) + "\n";
    result.text(ModuleText::typedTranscript).append(line);
    if (typed.at <= result.reportAt) result.typedReportAt += line.size();
    from = typed.at;
  }
  result.text(ModuleText::typedTranscript).append(result.text(ModuleText::transcript), from);
}

TypedAnswers typedAnswers(const std::int32_t* values) {
  TypedAnswers typed{};
  for (std::size_t i = 0; i < typed.size(); ++i) typed[i] = values[i];
  return typed;
}
std::vector<std::int32_t> answersAsked(const std::int32_t* values, std::uint32_t given) {
  return askedAnswers(typedAnswers(values), given);
}

ModuleStatus locate(ModuleResult& result, const std::int32_t* values, std::uint32_t given, bool ownDice, std::uint32_t seed) {
  StringSink written;
  const auto out = std::make_unique<Output>(written);
  Dice dice(ownDice ? std::optional(std::span<const std::int64_t>()) : std::nullopt, seed, *out, written);
  const std::vector<std::int32_t> answers = answersAsked(values, given);
  GivenAnswers questions(*out, answers);
  LocatedHit hit;
  // The answers end at the armour question, which names where the blow landed.
  const bool all = askAndDrawHit(questions, dice.chosen.chance(), hit);
  if (dice.chosen.chance().stopped()) return ModuleStatus::rollsEnded;
  if (all) return ModuleStatus::answersLeft;
  result.location = hit.location;
  result.text(ModuleText::armourQuestion) = armourQuestion(hit.location.subArea);
  result.text(ModuleText::subAreaName) = subAreaName(hit.location.subArea);
  result.nextSeed = dice.random.state();
  result.rolls = dice.rolls();
  return ModuleStatus::done;
}

ModuleStatus resolve(ModuleResult& result, const std::int32_t* values, std::uint32_t given,
            std::optional<std::span<const std::int64_t>> ownRolls, std::uint32_t seed, std::uint32_t recordSeed,
            const HitLocation* located) {
  StringSink written;
  const auto out = std::make_unique<Output>(written);
  Dice dice(ownRolls, seed, *out, written);
  const std::vector<std::int32_t> answers = answersAsked(values, given);
  GivenAnswers questions(*out, answers);
  LocatedHit hit;
  const bool asked = askAndDrawHit(questions, dice.chosen.chance(), hit, located);
  if (dice.chosen.chance().stopped()) return ModuleStatus::rollsEnded;
  if (!asked) return ModuleStatus::answersEnded;
  if (!questions.allTaken()) return ModuleStatus::answersLeft;
  out->flush();
  result.reportAt = written.text.size();

  StringSink record;
  HitEnd end = HitEnd::stopped;
  {
    const auto document = std::make_unique<Output>(record);
    JsonHitRecord json(*document, {.answers = &hit.answers,
                                   .location = hit.location,
                                   .damageDiceSum = hit.damage.diceSum,
                                   .seed = ownRolls ? std::nullopt : std::optional(recordSeed)});
    ConsoleHitReport report(*out);
    HitListeners both(report, json);
    end = resolveLocatedHit(dice.chosen.chance(), both, hit);
  }
  out->flush();
  if (end != HitEnd::done) return ModuleStatus::rollsEnded;
  result.text(ModuleText::transcript) = std::move(written.text);
  result.text(ModuleText::text) = std::move(record.text);
  result.nextSeed = dice.random.state();
  result.rolls = dice.rolls();
  if (ownRolls) typeRolls(*dice.chosen.ownDice(), result);
  return ModuleStatus::done;
}

// A text written to an Output of its own, as a result.
template <typename Write>
ModuleResult* written(Write write) {
  auto result = std::make_unique<ModuleResult>();
  StringSink sink;
  {
    const auto out = std::make_unique<Output>(sink);
    write(*out);
  }
  result->text(ModuleText::text) = std::move(sink.text);
  return result.release();
}

// The odds of many hits, resolved a chunk at a time so that the page between chunks can show
// progress and stop.
struct Simulation {
  HitAnswers answers;
  std::uint32_t seed = 0;
  RandomSource random;
  DrawnChance chance{random};
  std::unique_ptr<HitStatistics> statistics;
  ModuleStatus status = ModuleStatus::done;
};

}  // namespace
}  // namespace skada

using namespace skada;

extern "C" {

// The rules JavaScript and the page need, as one JSON document: the questions with their menus,
// the sub-areas and body areas, the knockback's words and the limits.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_rules() {
  auto result = std::make_unique<ModuleResult>();
  result->text(ModuleText::text) = rulesAsJson();
  return result.release();
}

// The question the answers so far ask next (its place in kHitQuestions), or -1 when they answer
// every question they ask. `given` has bit i set where answer i is given.
EMSCRIPTEN_KEEPALIVE int skada_next_question(const std::int32_t* values, std::uint32_t given) {
  return nextQuestion(typedAnswers(values), given);
}

// Where the blow of the first answers (up to the location's) lands, rolled from `seed` or with
// own dice, each roll awaited. Leaves the location, the armour question that names it, the
// generator's state after it and the rolls given: the rest of the hit goes on from there.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_locate(const std::int32_t* values, std::uint32_t given, int ownDice,
                                          std::uint32_t seed) {
  auto result = std::make_unique<ModuleResult>();
  result->status = locate(*result, values, given, ownDice != 0, seed);
  return result.release();
}

// One hit from its answers (`given` has every answer it asks), the dice drawn from `seed` or,
// with `ownDice`, the game master's: the `rollCount` rolls given first, then each awaited. With
// `located`, a drawn blow lands where skada_locate found it (`subArea` and its draws, -1 for
// none) and `seed` is the generator's state there; `recordSeed` is the seed the record names.
// Leaves the transcript, where its report starts, and the record, all from one pass.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_resolve(const std::int32_t* values, std::uint32_t given, int ownDice,
                                           std::uint32_t seed, std::uint32_t recordSeed, int located,
                                           std::int32_t subArea, int areaDraw, int subAreaDraw,
                                           const double* rolls, std::uint32_t rollCount) {
  auto result = std::make_unique<ModuleResult>();
  std::optional<HitLocation> location;
  if (located != 0 && ownDice == 0) {
    location = HitLocation{.subArea = subArea,
                           .areaDraw = areaDraw < 0 ? std::nullopt : std::optional(areaDraw),
                           .subAreaDraw = subAreaDraw < 0 ? std::nullopt : std::optional(subAreaDraw)};
  }
  std::vector<std::int64_t> givenRolls;
  for (std::uint32_t i = 0; i < rollCount; ++i) givenRolls.push_back(std::int64_t(rolls[i]));
  result->status = resolve(*result, values, given,
                           ownDice != 0 ? std::optional(std::span<const std::int64_t>(givenRolls)) : std::nullopt,
                           seed, recordSeed, location ? &*location : nullptr);
  return result.release();
}

// Asks the questions of the hits to simulate of the answers; the hits follow. Each simulation is
// its own, so that several may run side by side between their chunks.
EMSCRIPTEN_KEEPALIVE Simulation* skada_simulation_begin(const std::int32_t* values, std::uint32_t given,
                                                        std::uint32_t seed) {
  auto simulation = std::make_unique<Simulation>();
  simulation->seed = seed;
  simulation->random.seedRandom(seed);
  DiscardSink nowhere;
  const auto out = std::make_unique<Output>(nowhere);
  const std::vector<std::int32_t> answers = answersAsked(values, given);
  GivenAnswers questions(*out, answers);
  if (!askHitToDrawEachTime(questions, simulation->answers)) {
    simulation->status = ModuleStatus::answersEnded;
  } else if (!questions.allTaken()) {
    simulation->status = ModuleStatus::answersLeft;
  }
  const DamageType* type = damageTypeNumbered(simulation->answers.damageType);
  simulation->statistics =
      std::make_unique<HitStatistics>(type != nullptr && type->severs, simulation->answers.location.rolled);
  return simulation.release();
}

EMSCRIPTEN_KEEPALIVE int skada_simulation_status(const Simulation* simulation) { return int(simulation->status); }

// Resolves `hits` more hits, each call of the rules to the statistics direct.
EMSCRIPTEN_KEEPALIVE void skada_simulate(Simulation* simulation, std::uint32_t hits) {
  for (std::uint32_t done = 0; done < hits; ++done) {
    resolveDrawnHit(simulation->chance, *simulation->statistics, simulation->answers);
  }
}

// The odds of the hits so far as their JSON record; null before the first hit, which has no odds.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_simulation_record(const Simulation* simulation) {
  if (simulation->statistics->hits() == 0) return nullptr;
  return written([&](Output& out) { simulation->statistics->writeJson(out, simulation->answers, simulation->seed); });
}

// The odds of the hits so far as the console's summary prints them; null before the first hit.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_simulation_summary(const Simulation* simulation) {
  if (simulation->statistics->hits() == 0) return nullptr;
  return written([&](Output& out) { simulation->statistics->print(out, simulation->answers); });
}

// A share of `whole` as the summary writes it ("5,9 %"), so that a picture of the odds rounds
// as the console does; both below 2^53, as JavaScript numbers hold them exactly.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_share(double part, double whole) {
  return written([&](Output& out) {
    if (part >= 0 && whole >= 1 && part <= whole && whole <= 9007199254740992.0) {
      printShare(out, std::uint64_t(part), std::uint64_t(whole));
    }
  });
}

EMSCRIPTEN_KEEPALIVE void skada_simulation_end(Simulation* simulation) { delete simulation; }

}  // extern "C"
