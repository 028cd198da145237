// The table of options against what it makes: each option sets what it says, and --help lists
// every option of the table and nothing the parser does not know.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "program/command_line_options.hpp"
#include "program/command_line_parser.hpp"
#include "program/help_text.hpp"

namespace skada {
namespace {

// Whatever a command line set, in words.
std::string setBy(std::vector<std::string_view> arguments) {
  // A problem hides everything else, so a row that expects settings also proves that parsing
  // raised none. The words follow the order of the calls below, not of the command line:
  // --new-fight before --seed still gives "fight seed=3 newFight".
  const ParsedCommandLine parsed = parseCommandLine(arguments);
  if (!parsed.problem.empty()) return "problem: " + parsed.problem;
  const CommandLine& line = parsed.line;
  std::string set;
  const auto add = [&](bool given, const std::string& what) {
    if (given) set += (set.empty() ? "" : " ") + what;
  };
  add(line.fight, "fight");
  add(line.help, "help");
  add(line.version, "version");
  add(line.seed.has_value(), "seed=" + std::to_string(line.seed.value_or(0)));
  add(line.simulated != 0, "simulated=" + std::to_string(line.simulated));
  add(line.manualDice, "manualDice");
  add(line.json, "json");
  add(line.named, "path=" + line.path);
  add(line.status, "status");
  add(line.newFight, "newFight");
  // An empty name still counts as given, because undo is present or absent apart from its text.
  add(line.undo.has_value(), "undo=" + line.undo.value_or(""));
  return set;
}

TEST(CommandLine, EachOptionSetsWhatItSays) {
  // A repeated option takes its last value, and a later --fight without one keeps the earlier
  // path. Only the first equals sign splits, so --fight=b=c gives the path b=c. --undo takes the
  // next word even if it looks like an option, -h lets an unknown word after it pass, and --undo,
  // --status and --new-fight bring fight with them.
  const struct {
    std::vector<std::string_view> arguments;
    std::string set;
  } cases[] = {
      {{}, ""},
      {{"--seed", "0"}, "seed=0"},
      {{"--seed=4294967295"}, "seed=4294967295"},
      {{"--seed", "007"}, "seed=7"},
      {{"--simulate", "1"}, "simulated=1"},
      {{"--simulate=100000000", "--json"}, "simulated=100000000 json"},
      {{"--manual-dice", "--manual-dice"}, "manualDice"},
      {{"--help"}, "help"},
      {{"-h", "--bogus"}, "help"},
      {{"--version"}, "version"},
      {{"--fight"}, "fight"},
      {{"--fight=a b.sqlite", "--fight"}, "fight path=a b.sqlite"},
      {{"--fight=a", "--fight=b=c"}, "fight path=b=c"},
      {{"--status", "--json"}, "fight json status"},
      {{"--undo", "Anna"}, "fight undo=Anna"},
      {{"--undo", "--status"}, "fight undo=--status"},
      {{"--undo=", "--undo=Bo"}, "fight undo=Bo"},
      {{"--undo="}, "fight undo="},
      {{"--new-fight", "--seed", "3"}, "fight seed=3 newFight"},
      {{"--fight", "--manual-dice"}, "fight manualDice"},
  };
  for (const auto& [arguments, set] : cases) {
    std::string line;
    for (std::string_view argument : arguments) line += std::string(argument) + " ";
    EXPECT_EQ(setBy(arguments), set) << line;
  }
}

TEST(CommandLine, HelpListsEveryOptionOfTheTableAndNoOther) {
  const std::string help = helpText();
  std::vector<std::string> optionLines;  // the lines that begin with an option's names
  // Each step lands just after the next newline, so the help text has to end in one: without it
  // find gives npos, npos + 1 wraps to 0 and the walk begins again.
  for (std::size_t at = 0; at < help.size(); at = help.find('\n', at) + 1) {
    if (help.compare(at, 3, "  -") == 0) optionLines.push_back(help.substr(at, help.find('\n', at) - at));
  }
  for (const Option& option : commandLineOptions()) {
    const std::string names = "  " + (option.shortName.empty() ? "" : std::string(option.shortName) + ", ") +
                              std::string(option.name);
    std::size_t listed = 0;
    for (const std::string& line : optionLines) {
      // What follows the names has to be a space, a comma or the line's end, so an option whose
      // name merely begins another's is not counted on that line.
      if (line.starts_with(names) && (line.size() == names.size() || line[names.size()] == ' ' ||
                                      line[names.size()] == ',')) {
        ++listed;
      }
    }
    EXPECT_EQ(listed, 1u) << option.name;
    // And the parser knows it by that name.
    const bool takesWord = option.argument == Argument::number || option.argument == Argument::name;
    std::vector<std::string_view> arguments{option.name};
    // Named so that it outlives the string_view into it that arguments holds during parsing.
    const std::string least = std::to_string(option.least);
    if (takesWord) arguments.push_back(option.argument == Argument::number ? std::string_view(least) : "Anna");
    const std::string problem = parseCommandLine(arguments).problem;
    EXPECT_EQ(problem.find("okänt argument"), std::string::npos) << problem;
    EXPECT_EQ(problem.find("kan inte kombineras med en strid"), std::string::npos) << problem;
  }
  // With each option found exactly once, an equal count leaves no line for an option outside the
  // table.
  EXPECT_EQ(optionLines.size(), commandLineOptions().size());
}

}  // namespace
}  // namespace skada
