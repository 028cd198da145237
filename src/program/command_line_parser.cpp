/*
 * Turns the arguments into a CommandLine in two passes over the option table. The first pass
 * settles whether the run is a fight, which fixes both the options accepted and the wording of
 * messages. The second matches each argument to a row, fetches and checks its value, and hands it
 * to that row's set function. Combinations are checked last, on the filled line. A fault comes
 * back as text in the problem, beside whatever was set before it.
 */
#include "program/command_line_parser.hpp"

#include <vector>

#include "console/escaped_controls.hpp"
#include "program/number_argument.hpp"

namespace skada {

namespace {

// How an argument stands to an option: not at all, as its name alone, or as "NAME=VALUE".
enum class Match { none, name, withValue };

Match matchOf(const Option& option, std::string_view argument) {
  if (argument == option.name || (!option.shortName.empty() && argument == option.shortName)) return Match::name;
  // With "--seed" taking a number, "--seed=5" matches here but "--seeds" does not, as "=" must
  // follow the name at once. An option without an argument never matches with "=", so it ends as
  // unknown. A short name takes no "=" either.
  if (option.argument != Argument::none && argument.starts_with(option.name) &&
      argument.substr(option.name.size()).starts_with('=')) {
    return Match::withValue;
  }
  return Match::none;
}

const Option* optionOf(std::string_view argument, Match& match) {
  for (const Option& option : commandLineOptions()) {
    match = matchOf(option, argument);
    if (match != Match::none) return &option;
  }
  return nullptr;
}

bool opensTheFight(std::string_view argument) {
  Match match = Match::none;
  const Option* option = optionOf(argument, match);
  // Equality, not a bit test: an option that may stand in every mode must not turn a consultation
  // into a fight.
  return option != nullptr && option->modes == kFight;
}

// The problems of one option, in the wording of its mode: a fight tells every fault of a number
// in one message, its range and that it is given once.
std::string numberProblem(const Option& option, bool fight) {
  return std::string(option.name) + " vill ha ett heltal från " + std::to_string(option.least) + " till " +
         std::to_string(option.most) + (fight ? ", en gång." : ".");
}

std::string missingValue(const Option& option, bool fight) {
  if (option.argument == Argument::number) {
    return fight ? numberProblem(option, fight) : std::string(option.name) + " behöver ett värde.";
  }
  return std::string(option.name) + " behöver ett namn.";
}

std::string givenTwice(const Option& option, bool fight) {
  if (fight && option.argument == Argument::number) return numberProblem(option, fight);
  return std::string(option.name) + " får bara anges en gång.";
}

std::string unknown(std::string_view argument, bool fight) {
  return (fight ? "kan inte kombineras med en strid: " : "okänt argument: ") + escapedControls(argument);
}

}  // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  for (std::string_view argument : arguments) {
    if (opensTheFight(argument)) line.fight = true;
  }
  const Modes mode = line.fight ? kFight : kConsultation;
  std::vector<bool> seen(commandLineOptions().size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    Match match = Match::none;
    const Option* option = optionOf(argument, match);
    if (option == nullptr || (option->modes & mode) == 0) {
      parsed.problem = unknown(argument, line.fight);
      return parsed;
    }
    GivenValue given;
    if (match == Match::withValue) {
      // The 1 skips the "=": for "--seed=5" the name is 6 long and the value starts at 7.
      given = {.present = true, .text = argument.substr(option->name.size() + 1)};
    } else if (option->argument == Argument::number || option->argument == Argument::name) {
      if (i + 1 == arguments.size()) {
        parsed.problem = missingValue(*option, line.fight);
        return parsed;
      }
      // The next argument is taken as the value even if it looks like an option, and the step of i
      // keeps the loop from reading it again. A file option given by name alone takes nothing and
      // stays not present.
      given = {.present = true, .text = arguments[++i]};
    }
    // The row's index by pointer difference, which holds only while each call of
    // commandLineOptions gives the same array.
    const std::size_t row = std::size_t(option - commandLineOptions().data());
    if (option->once && seen[row]) {
      parsed.problem = givenTwice(*option, line.fight);
      return parsed;
    }
    seen[row] = true;
    if (option->argument == Argument::number) {
      const std::optional<std::uint32_t> number = parseNumberArgument(given.text);
      if (!number || *number < option->least || *number > option->most) {
        parsed.problem = numberProblem(*option, line.fight);
        return parsed;
      }
      given.number = *number;
    }
    if (option->argument == Argument::file && given.present && given.text.empty()) {
      parsed.problem = std::string(option->name) + "= behöver ett filnamn.";
      return parsed;
    }
    option->set(line, given);
    // Returns before the combinations are checked, so none is refused here.
    if (option->answeredAtOnce) return parsed;
  }
  for (const RefusedCombination& refused : refusedCombinations()) {
    if (refused.applies(line)) {
      parsed.problem = std::string(refused.problem);
      return parsed;
    }
  }
  return parsed;
}

}  // namespace skada
