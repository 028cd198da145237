// Where the time of a hit goes, in memory: a whole consultation per damage type, the wound
// resolver on its two kinds of table, and the dice beneath everything.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/output.hpp"
#include "listeners/console_hit_report.hpp"
#include "listeners/hit_statistics.hpp"
#include "program/command_line.hpp"
#include "rules/damage_types.hpp"
#include "rules/drawn_chance.hpp"
#include "rules/open_die.hpp"
#include "rules/random_source.hpp"
#include "rules/resolve_hit.hpp"
#include "rules/wound_resolver.hpp"

namespace {

using namespace skada;

constexpr std::uint32_t kSeed = 99;

// Rolled location, no armour, damage 45, no aim points, no quick attack, strength 12,
// toughness 10; cutting is also asked about a lethal attack.
constexpr std::array<std::string_view, 3> kAnswers = {
    "1\n2\n1\n2\n45\n1\n1\n12\n10\n",
    "2\n1\n2\n45\n1\n1\n12\n10\n",
    "3\n1\n2\n45\n1\n1\n12\n10\n",
};

void consultation(benchmark::State& state) {
  const std::string_view answers = kAnswers[std::size_t(state.range(0) - 1)];
  const std::array<std::string_view, 2> arguments = {"--seed", "99"};
  DiscardSink out, err;
  for (auto _ : state) {
    StringSource in(answers);
    int status = runProgram(arguments, {in, out, err, {}}, 0);
    if (status != kExitDone) state.SkipWithError("the consultation did not finish");
    benchmark::DoNotOptimize(status);
  }
}
BENCHMARK(consultation)->ArgName("damage_type")->DenseRange(1, 3);

// One cut's wound stage on a fresh generator each time, its report discarded.
void cutEach(benchmark::State& state, SubArea subArea, std::int64_t reducedDamage) {
  DiscardSink sink;
  Output out(sink);
  ConsoleHitReport report(out);
  RandomSource random;
  DrawnChance chance(random);
  HitAnswers answers;
  answers.woundDie = 10;
  answers.strength = 12;
  answers.lethalChoice = 1;
  const StruckHit hit{.subArea = subArea, .totalDamage = 0, .reducedDamage = reducedDamage};
  for (auto _ : state) {
    random.seedRandom(kSeed);
    resolveWounds(chance, report, *damageTypeNumbered(1), hit, answers);
  }
  out.flush();
  state.SetItemsProcessed(state.iterations() * woundRolls(reducedDamage));
}

// Skalle: 100000 wound rolls with texts only, then a severing check of 100000 dice.
void cuttingSkull(benchmark::State& state) { cutEach(state, 2, 1000000); }
BENCHMARK(cuttingSkull)->Unit(benchmark::kMillisecond);

// A limb: 100 wound rolls, three rows in ten a bone check of about a hundred dice.
void cuttingLimb(benchmark::State& state) { cutEach(state, 6, 1000); }
BENCHMARK(cuttingLimb)->Unit(benchmark::kMicrosecond);

void nextRandom(benchmark::State& state) {
  RandomSource random;
  random.seedRandom(kSeed);
  for (auto _ : state) benchmark::DoNotOptimize(random.nextRandom());
}
BENCHMARK(nextRandom);

void rollOpenD6(benchmark::State& state) {
  RandomSource random;
  random.seedRandom(kSeed);
  for (auto _ : state) benchmark::DoNotOptimize(rollOpenD6(random));
}
BENCHMARK(rollOpenD6);

// The severing check of the Skalle benchmark on its own.
void rollOpenD6s(benchmark::State& state) {
  RandomSource random;
  random.seedRandom(kSeed);
  for (auto _ : state) benchmark::DoNotOptimize(skada::rollOpenD6s(random, state.range(0)));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(rollOpenD6s)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Simulated hits: a cut (no lethal attack) to a normally rolled location, no armour, damage 25,
// no aim points, no quick attack, strength 10, toughness 10, each hit drawn afresh and counted.
void simulatedCut(benchmark::State& state) {
  HitAnswers answers;
  answers.damageType = 1;
  answers.lethalChoice = 1;
  answers.location = {.rolled = true, .rollMode = 0, .typedArea = std::nullopt, .subArea = 0};
  answers.damage.typed = 25;
  answers.woundDie = 10;
  answers.quickAttackChoice = 1;
  answers.strength = 10;
  answers.toughness = 10;
  RandomSource random;
  random.seedRandom(kSeed);
  DrawnChance chance(random);
  HitStatistics statistics(true, true);
  for (auto _ : state) resolveHit(chance, statistics, answers);
  benchmark::DoNotOptimize(statistics.hits());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(simulatedCut);

BENCHMARK_MAIN();
