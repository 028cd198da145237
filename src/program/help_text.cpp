/*
 * Puts together the --help text: the calls, then the table from commandLineOptions() laid out in
 * two columns, then the closing notes. Since the options come from that table, a new one appears
 * here without a change to helpText(), while the usage lines and exit statuses are written by
 * hand.
 */
#include "program/help_text.hpp"

#include <string_view>

#include "program/command_line_options.hpp"

namespace skada {

namespace {

// Within 80 columns, the width of a terminal.
constexpr std::string_view kCalls =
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
    "Flaggor:\n";

// The statuses from 3 to 9 repeat the kExit constants of fight_refusals.hpp and must be changed
// along with them.
constexpr std::string_view kAfterOptions =
    "\n"
    "Utan --fight gäller --status, --undo och --new-fight striden i datamappen.\n"
    "Hur svaren läses och delområdenas nummer: se manualsidan (man skada; på\n"
    "Windows MANUAL.txt bredvid programmet).\n"
    "Slutstatus: 0 klar, 1 indata tog slut för tidigt, 2 felaktig kommandorad;\n"
    "för en strid 3 ingen strid, 4 från en nyare version, 5 kan inte skriva,\n"
    "6 kunde inte spara, 7 inget att ångra, 8 skadad fil, 9 filen finns inte\n"
    "(--status, --undo).\n";

// "--seed N, --seed=N", "--fight, --fight=FIL", "--undo NAMN", "-h, --help".
std::string namesOf(const Option& option) {
  std::string names;
  if (!option.shortName.empty()) names.append(option.shortName).append(", ");
  names.append(option.name);
  // A number may follow a space or an equals sign, so both forms are shown; a file is shown only
  // after the equals sign, beside the bare name, since it may be left out.
  switch (option.argument) {
    case Argument::none: break;
    case Argument::number:
      names.append(" ").append(option.placeholder).append(", ").append(option.name).append("=");
      names.append(option.placeholder);
      break;
    case Argument::name: names.append(" ").append(option.placeholder); break;
    case Argument::file: names.append(", ").append(option.name).append("=").append(option.placeholder); break;
  }
  return names;
}

}  // namespace

std::string helpText() {
  std::string text(kCalls);
  for (const Option& option : commandLineOptions()) {
    // Names that leave a space before the help column share their line with its first line.
    std::string line = "  " + namesOf(option);
    std::string_view lines = option.help;
    // Names that reach the help column get a line of their own; the emptied `line` then makes the
    // first help line start from blanks.
    if (line.size() >= kHelpColumn) {
      text.append(line).append("\n");
      line.clear();
    }
    while (!lines.empty()) {
      // Each help text must end in a newline. Without one, find() gives npos, adding 1 wraps `end`
      // to 0, and the loop would never move on.
      const std::size_t end = lines.find('\n') + 1;
      // Pads the names out to the help column. From the second round `line` is empty, so this
      // gives a pure indent and the help lines stay aligned.
      line.resize(kHelpColumn, ' ');
      text.append(line).append(lines.substr(0, end));
      line.clear();
      lines.remove_prefix(end);
    }
  }
  text.append(kAfterOptions);
  return text;
}

}  // namespace skada
