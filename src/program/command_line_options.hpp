// The options of the command line as one table: each row's names, its argument, the modes it may
// stand in, what it sets and its lines in --help. The parser and --help are both made from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace skada {

// What a command line asks for, parsed once for every mode.
struct CommandLine {
  bool fight = false;  // an option of the fight was given: the run is a fight's
  bool help = false;
  bool version = false;
  std::optional<std::uint32_t> seed;
  std::uint32_t simulated = 0;  // hits to simulate; 0 for one consultation
  bool manualDice = false;
  bool json = false;  // the result as one JSON document on standard output, the dialogue elsewhere
  // The fight's file, from --fight=FILE; the default fight's is filled in by the fight.
  std::string path;
  bool named = false;  // --fight=FILE
  bool status = false;
  bool newFight = false;
  std::optional<std::string> undo;
};

// The modes an option may stand in, as bits: one consultation or a simulation, or a fight.
enum Modes : unsigned char { kConsultation = 1, kFight = 2, kEveryMode = kConsultation | kFight };

// What follows an option's name. A number and a name stand after a space or after "=", a file
// only after "=" (the name alone is the default fight's file).
enum class Argument : unsigned char { none, number, name, file };

// What an option was given: the text after it, and that text as a number for a number.
struct GivenValue {
  bool present = false;
  std::string_view text;
  std::uint32_t number = 0;
};

// The column where --help starts each option's lines, after its names.
inline constexpr std::size_t kHelpColumn = 14;

struct Option {
  std::string_view name = {};         // "--seed"
  std::string_view shortName = {};    // "-h", or empty
  Argument argument = Argument::none;
  std::string_view placeholder = {};  // what --help calls the argument: "N", "NAMN", "FIL"
  std::uint32_t least = 0;            // the range of a number
  std::uint32_t most = 0;
  Modes modes = kEveryMode;
  bool once = false;                  // a second time is refused
  bool answeredAtOnce = false;        // --help, --version: the rest of the line is not read
  void (*set)(CommandLine&, const GivenValue&) = nullptr;
  std::string_view help = {};         // its lines in --help, each ended by "\n", from kHelpColumn on
};

// Every option, in the order --help lists them.
std::span<const Option> commandLineOptions();

// Two options refused together, or one refused without another: when `applies`, the problem.
struct RefusedCombination {
  bool (*applies)(const CommandLine&) = nullptr;
  std::string_view problem;
};

// In the order they are checked, after the whole line has been read.
std::span<const RefusedCombination> refusedCombinations();

}  // namespace skada
