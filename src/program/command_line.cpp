#include "program/command_line.hpp"

#include <chrono>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "dialogue/manual_dice.hpp"
#include "program/consultation.hpp"
#include "program/fight.hpp"
#include "program/number_argument.hpp"
#include "program/simulation.hpp"
#include "rules/drawn_chance.hpp"
#include "rules/random_source.hpp"

namespace skada {

namespace {

constexpr std::string_view kVersion = "skada 1.0.0\n";

// Within 80 columns, the width of a terminal.
constexpr std::string_view kUsage =
    "Användning: skada [--seed N] [--simulate N] [--json]\n"
    "            skada --manual-dice [--json]\n"
    "            skada --fight[=FIL] [--new-fight] [--seed N | --manual-dice]\n"
    "            skada [--fight=FIL] --status [--json] | --undo NAMN\n"
    "\n"
    "Räknar ut vad en träff gör mot en försvarare: var slaget tar, skadan efter\n"
    "rustning, såren för hugg-, kross- eller stickskada, Trauma, Smärta och\n"
    "Blödningstakt, brutna ben, avhuggna kroppsdelar och om försvararen flyger bak\n"
    "eller knuffas tillbaka. Svara på frågorna med heltal.\n"
    "\n"
    "Flaggor:\n"
    "  --seed N, --seed=N\n"
    "              slå tärningarna från startvärdet N (0 till 4294967295) i stället\n"
    "              för klockan, så att samma svar ger samma rapport\n"
    "  --simulate N, --simulate=N\n"
    "              slå samma träff N gånger (1 till 100000000) med samma svar och\n"
    "              visa oddsen: medel, median, 10:e och 90:e percentilen och högsta\n"
    "              värdet för Trauma, Smärta och Blödningstakt (percentilerna räknas\n"
    "              efter närmaste rang), och andelen träffar med varje benbrott,\n"
    "              avhuggning, knuff, delområde och sår\n"
    "  --manual-dice\n"
    "              slå egna tärningar: programmet frågar efter varje slag när det\n"
    "              behövs, till exempel \"Slå T10 för träffområde: \" eller\n"
    "              \"Slå OB2T6 för Benpipa: \"\n"
    "  --json      skriv resultatet som ett JSON-dokument på standard ut och inget\n"
    "              annat (schemat: skada-record.schema.json); frågorna går till\n"
    "              standard fel när det är en terminal, annars ingenstans\n"
    "  --fight, --fight=FIL\n"
    "              för en strid: namngivna stridande, varje träff sparad i en\n"
    "              SQLite-fil (utan FIL i användarens datamapp) och varje\n"
    "              stridandes summor; svaret 0 på \"Vem träffas?\" avslutar striden,\n"
    "              som är sparad\n"
    "  --status    visa stridens läge utan att spela (med --json som JSON)\n"
    "  --undo NAMN ångra den senaste träffen mot NAMN (stora och små bokstäver lika)\n"
    "  --new-fight börja en ny strid i filen; den förra sparas bredvid den, med datum\n"
    "              och tid i namnet (till exempel strid-20261224-210715.sqlite)\n"
    "  -h, --help  visa den här hjälpen\n"
    "  --version   visa programmets version\n"
    "\n"
    "Utan --fight gäller --status, --undo och --new-fight striden i datamappen.\n"
    "Hur svaren läses och delområdenas nummer: se manualsidan (man skada; på\n"
    "Windows MANUAL.txt bredvid programmet).\n"
    "Slutstatus: 0 klar, 1 indata tog slut för tidigt, 2 felaktig kommandorad;\n"
    "för en strid 3 ingen strid, 4 från en nyare version, 5 kan inte skriva,\n"
    "6 kunde inte spara, 7 inget att ångra, 8 skadad fil, 9 filen finns inte\n"
    "(--status, --undo).\n";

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
  std::uint32_t seed = clockSeed;
  bool seeded = false;
  bool manualDice = false;
  bool json = false;  // the result as one JSON document on standard output, the dialogue elsewhere
  std::uint64_t simulated = 0;  // hits to simulate; 0 for one consultation
  for (std::string_view argument : arguments) {
    // The fight's own options reach the default fight without --fight.
    if (argument == "--fight" || argument.starts_with("--fight=") || argument == "--status" ||
        argument == "--undo" || argument.starts_with("--undo=") || argument == "--new-fight") {
      return runFight(arguments, streams, clockSeed);
    }
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      say(streams.out, kUsage);
      return kExitDone;
    }
    if (argument == "--version") {
      say(streams.out, kVersion);
      return kExitDone;
    }
    if (argument == "--seed" || argument.starts_with("--seed=")) {
      std::string_view value;
      if (argument == "--seed") {
        if (i + 1 == arguments.size()) return usageError(streams.err, "--seed behöver ett värde.");
        value = arguments[++i];
      } else {
        value = argument.substr(7);
      }
      std::optional<std::uint32_t> parsed = parseNumberArgument(value);
      if (!parsed || seeded) {
        return usageError(streams.err, seeded ? "--seed får bara anges en gång."
                                              : "--seed vill ha ett heltal från 0 till 4294967295.");
      }
      seed = *parsed;
      seeded = true;
      continue;
    }
    if (argument == "--simulate" || argument.starts_with("--simulate=")) {
      std::string_view value;
      if (argument == "--simulate") {
        if (i + 1 == arguments.size()) return usageError(streams.err, "--simulate behöver ett värde.");
        value = arguments[++i];
      } else {
        value = argument.substr(11);
      }
      std::optional<std::uint32_t> parsed = parseNumberArgument(value);
      if (!parsed || *parsed < 1 || *parsed > kMostSimulatedHits || simulated != 0) {
        return usageError(streams.err, simulated != 0 ? "--simulate får bara anges en gång."
                                                      : "--simulate vill ha ett heltal från 1 till 100000000.");
      }
      simulated = *parsed;
      continue;
    }
    if (argument == "--manual-dice") {
      manualDice = true;
      continue;
    }
    if (argument == "--json") {
      json = true;
      continue;
    }
    return usageError(streams.err, "okänt argument: " + std::string(argument));
  }

  // The game master's own dice leave nothing to draw, so a seed would change nothing.
  if (manualDice && seeded) return usageError(streams.err, "--manual-dice kan inte kombineras med --seed.");
  // Nobody rolls thousands of hits by hand.
  if (manualDice && simulated != 0) {
    return usageError(streams.err, "--manual-dice kan inte kombineras med --simulate.");
  }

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
  DrawnChance drawn(random);
  ManualChance manual(console);
  Chance& chance = manualDice ? static_cast<Chance&>(manual) : drawn;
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
