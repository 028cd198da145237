/*
 * Holds the command line's options and the combinations it refuses as two constant tables, with a
 * check of the help texts that runs while compiling. The parser finds a row, checks the argument
 * against the row's form and range, and then calls its `set`, which therefore only stores the
 * value. A row that leaves `modes` out may stand in a consultation and in a fight alike, and one
 * that leaves `argument` out takes no value. The refused combinations look at the finished
 * CommandLine, so the order in which the user wrote the options does not matter to them.
 */
#include "program/command_line_options.hpp"

#include <array>

#include "listeners/hit_statistics.hpp"  // the most hits a simulation takes

namespace skada {

namespace {

// Each help line within 80 columns, the width of a terminal, after the 14 columns of the names.
constexpr std::array kOptions = {
    Option{.name = "--seed",
           .argument = Argument::number,
           .placeholder = "N",
           .least = 0,
           .most = UINT32_MAX,
           .once = true,
           .set = [](CommandLine& line, const GivenValue& given) { line.seed = given.number; },
           .help = "slå tärningarna från startvärdet N (0 till 4294967295) i stället\n"
                   "för klockan, så att samma svar ger samma rapport\n"},
    Option{.name = "--simulate",
           .argument = Argument::number,
           .placeholder = "N",
           .least = 1,
           .most = std::uint32_t(kMostSimulatedHits),
           .modes = kConsultation,
           .once = true,
           .set = [](CommandLine& line, const GivenValue& given) { line.simulated = given.number; },
           .help = "slå samma träff N gånger (1 till 100000000) med samma svar och\n"
                   "visa oddsen: medel, median, 10:e och 90:e percentilen och högsta\n"
                   "värdet för Trauma, Smärta och Blödningstakt (percentilerna räknas\n"
                   "efter närmaste rang), och andelen träffar med varje benbrott,\n"
                   "avhuggning, knuff, delområde och sår\n"},
    Option{.name = "--manual-dice",
           .set = [](CommandLine& line, const GivenValue&) { line.manualDice = true; },
           .help = "slå egna tärningar: programmet frågar efter varje slag när det\n"
                   "behövs, till exempel \"Slå T10 för träffområde: \" eller\n"
                   "\"Slå OB2T6 för Benpipa: \"\n"},
    Option{.name = "--json",
           .set = [](CommandLine& line, const GivenValue&) { line.json = true; },
           .help = "skriv resultatet som ett JSON-dokument på standard ut och inget\n"
                   "annat (schemat: skada-record.schema.json); frågorna går till\n"
                   "standard fel när det är en terminal, annars ingenstans\n"},
    Option{.name = "--fight",
           .argument = Argument::file,
           .placeholder = "FIL",
           .modes = kFight,
           .set =
               [](CommandLine& line, const GivenValue& given) {
                 // A bare --fight leaves path and named untouched, so after an earlier
                 // --fight=FILE that file still holds.
                 if (!given.present) return;  // the default fight's file
                 // Copied, because given.text is only a view into the argument. The parser has
                 // already refused an empty file name.
                 line.path = std::string(given.text);
                 // Without this runFight would replace the path with the default one.
                 line.named = true;
               },
           .help = "för en strid: namngivna stridande, varje träff sparad i en\n"
                   "SQLite-fil (utan FIL i användarens datamapp) och varje\n"
                   "stridandes summor; svaret 0 på \"Vem träffas?\" avslutar striden,\n"
                   "som är sparad\n"},
    Option{.name = "--status",
           .modes = kFight,
           .set = [](CommandLine& line, const GivenValue&) { line.status = true; },
           .help = "visa stridens läge utan att spela (med --json som JSON)\n"},
    Option{.name = "--undo",
           .argument = Argument::name,
           .placeholder = "NAMN",
           .modes = kFight,
           .set = [](CommandLine& line, const GivenValue& given) { line.undo = std::string(given.text); },
           .help = "ångra den senaste träffen mot NAMN (stora och små bokstäver lika)\n"},
    Option{.name = "--new-fight",
           .modes = kFight,
           .set = [](CommandLine& line, const GivenValue&) { line.newFight = true; },
           .help = "börja en ny strid i filen; den förra sparas bredvid den, med datum\n"
                   "och tid i namnet (till exempel strid-20261224-210715.sqlite)\n"},
    Option{.name = "--help",
           .shortName = "-h",
           .modes = kConsultation,
           .answeredAtOnce = true,
           .set = [](CommandLine& line, const GivenValue&) { line.help = true; },
           .help = "visa den här hjälpen\n"},
    Option{.name = "--version",
           .modes = kConsultation,
           .answeredAtOnce = true,
           .set = [](CommandLine& line, const GivenValue&) { line.version = true; },
           .help = "visa programmets version\n"},
};

// Every help text is whole lines, each within the 80 columns of a terminal from kHelpColumn on
// (a character a column, as every character of these texts is).
constexpr bool helpLinesFit() {
  for (const Option& option : kOptions) {
    // An empty help text fails here too, so a row cannot be added without one.
    if (!option.help.ends_with('\n')) return false;
    std::size_t columns = 0;
    for (const char byte : option.help) {
      // A UTF-8 continuation byte has the form 10xxxxxx, so masking it with 0xC0 leaves 0x80 and
      // it is not counted: "å" is the bytes C3 A5, and only C3 adds a column. The limit is 80 - 14
      // = 66 characters, and the 67th on a line makes the check fail.
      if (byte == '\n') {
        columns = 0;
      } else if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80 && ++columns > 80 - kHelpColumn) {
        return false;
      }
    }
  }
  return true;
}
// A help line that is too long or lacks its line end stops the build instead of spoiling --help.
static_assert(helpLinesFit());

// The parser reports the first row that applies, so the order decides the message: a fight with
// --status, --undo and --new-fight meets both of the last two rows, and is told of --status and
// --undo. Each test must see whether an option was given, not what it holds. A seed of 0 is valid,
// hence has_value(), while a simulated count of 0 can only mean that --simulate is absent, as its
// least value is 1. An undo counts as given even with an empty name.
constexpr std::array kRefusedCombinations = {
    // The game master's own dice leave nothing to draw, so a seed would change nothing.
    RefusedCombination{[](const CommandLine& line) { return line.manualDice && line.seed.has_value(); },
                       "--manual-dice kan inte kombineras med --seed."},
    // Nobody rolls thousands of hits by hand.
    RefusedCombination{[](const CommandLine& line) { return line.manualDice && line.simulated != 0; },
                       "--manual-dice kan inte kombineras med --simulate."},
    // A fight's hits are kept in its file; only its state is written as JSON.
    RefusedCombination{[](const CommandLine& line) { return line.fight && line.json && !line.status; },
                       "--json med --fight går bara med --status."},
    RefusedCombination{[](const CommandLine& line) { return line.status && line.undo.has_value(); },
                       "--status och --undo går inte tillsammans."},
    RefusedCombination{[](const CommandLine& line) { return line.newFight && (line.status || line.undo); },
                       "--new-fight går inte med --status eller --undo."},
};

}  // namespace

// The span points at a constant array that lives as long as the program, so pointers to its rows
// stay valid; the parser keeps such pointers and takes a row's index from them.
std::span<const Option> commandLineOptions() { return kOptions; }

std::span<const RefusedCombination> refusedCombinations() { return kRefusedCombinations; }

}  // namespace skada
