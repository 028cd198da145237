#include "program/command_line.hpp"

#include <chrono>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "dialogue/manual_dice.hpp"
#include "program/command_line_parser.hpp"
#include "program/consultation.hpp"
#include "program/fight.hpp"
#include "program/help_text.hpp"
#include "program/simulation.hpp"
#include "rules/chosen_dice.hpp"
#include "rules/random_source.hpp"

namespace skada {

namespace {

constexpr std::string_view kVersion = "skada 1.0.0\n";

constexpr std::string_view kInputEnded = "skada: indata tog slut innan alla frågor var besvarade.\n";

void say(ByteSink& sink, std::string_view text) { sink.write(text.data(), text.size()); }

int usageError(ByteSink& err, std::string_view problem) {
  std::string message = "skada: ";
  message.append(problem);
  message.append("\nSkriv 'skada --help' för hjälp.\n");
  say(err, message);
  return kExitUsage;
}

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int runProgram(std::span<const std::string_view> arguments, ProgramStreams streams, std::uint32_t clockSeed) {
  const ParsedCommandLine parsed = parseCommandLine(arguments);
  const CommandLine& line = parsed.line;
  if (!parsed.problem.empty()) return usageError(streams.err, parsed.problem);
  if (line.fight) return runFight(line, streams, clockSeed);
  if (line.help) {
    say(streams.out, helpText());
    return kExitDone;
  }
  if (line.version) {
    say(streams.out, kVersion);
    return kExitDone;
  }
  const std::uint32_t seed = line.seed.value_or(clockSeed);
  const bool manualDice = line.manualDice;
  const bool json = line.json;
  const std::uint64_t simulated = line.simulated;  // hits to simulate; 0 for one consultation

  Input in(streams.in);
  // Under --json standard output carries the document alone: the dialogue goes to a terminal's
  // standard error, or nowhere.
  DiscardSink nowhere;
  ByteSink& dialogueSink = !json ? streams.out : streams.dialogueSink ? *streams.dialogueSink : nowhere;
  const std::string_view clear =
      !json ? streams.clearSequence : streams.dialogueSink ? streams.dialogueClearSequence : std::string_view();
  Output out(dialogueSink);
  Console console{in, out, clear};
  RandomSource random;
  random.seedRandom(seed);
  ChosenDice<ManualChance> dice(manualDice, random, console);
  Chance& chance = dice.chance();
  auto runMode = [&](JsonResult result) {
    return simulated != 0 ? runSimulation(console, chance, simulated, {streams.progress, &secondsNow}, result)
                          : runConsultation(console, chance, result);
  };
  ConsultationEnd end = ConsultationEnd::done;
  if (json) {
    // Made only here: an Output that is not used still costs a run the clearing of its buffer.
    Output document(streams.out);
    end = runMode({.out = &document, .seed = manualDice ? std::nullopt : std::optional(seed)});
  } else {
    end = runMode({});
  }
  if (end == ConsultationEnd::inputEnded) {
    // A prompt left on the screen would run into the notice: it starts on a line of its own.
    if (!clear.empty() && !out.endsLine()) out.text("\n");
    out.flush();
    say(streams.err, kInputEnded);
    return kExitInputEnded;
  }
  return kExitDone;
}

}  // namespace skada
