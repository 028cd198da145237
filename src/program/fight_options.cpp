#include "program/fight_options.hpp"

#include "program/number_argument.hpp"

namespace skada {

std::string parseFightOptions(std::span<const std::string_view> arguments, FightOptions& options) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    auto value = [&](std::string_view name, std::string_view& into) {
      if (argument == name) {
        if (i + 1 == arguments.size()) return false;
        into = arguments[++i];
      } else {
        into = argument.substr(name.size() + 1);
      }
      return true;
    };
    std::string_view given;
    if (argument == "--fight") continue;
    if (argument.starts_with("--fight=")) {
      options.path = std::string(argument.substr(8));
      options.named = true;
      if (options.path.empty()) return "--fight= behöver ett filnamn.";
    } else if (argument == "--seed" || argument.starts_with("--seed=")) {
      std::optional<std::uint32_t> seed;
      if (value("--seed", given)) seed = parseNumberArgument(given);
      if (!seed || options.seed) return "--seed vill ha ett heltal från 0 till 4294967295, en gång.";
      options.seed = seed;
    } else if (argument == "--undo" || argument.starts_with("--undo=")) {
      if (!value("--undo", given)) return "--undo behöver ett namn.";
      options.undo = std::string(given);
    } else if (argument == "--status") {
      options.status = true;
    } else if (argument == "--new-fight") {
      options.newFight = true;
    } else if (argument == "--json") {
      options.json = true;
    } else if (argument == "--manual-dice") {
      options.manualDice = true;
    } else {
      return "kan inte kombineras med en strid: " + std::string(argument);
    }
  }
  if (options.manualDice && options.seed) return "--manual-dice kan inte kombineras med --seed.";
  if (options.json && !options.status) return "--json med --fight går bara med --status.";
  if (options.status && options.undo) return "--status och --undo går inte tillsammans.";
  if (options.newFight && (options.status || options.undo)) return "--new-fight går inte med --status eller --undo.";
  return {};
}

std::string statusCommand(const FightOptions& options) {
  return options.named ? "skada --fight=" + options.path + " --status" : "skada --status";
}

}  // namespace skada
