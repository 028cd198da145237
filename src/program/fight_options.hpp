// The fight's command line: what a run that names --fight, --status, --undo or --new-fight asks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace skada {

struct FightOptions {
  std::string path;
  bool named = false;  // --fight=FILE
  std::optional<std::uint32_t> seed;
  bool manualDice = false;
  bool status = false;
  bool json = false;
  bool newFight = false;
  std::optional<std::string> undo;
};

// The options of `arguments` into `options`; where they do not make a fight, the problem to tell
// (empty otherwise). The path stays empty unless named.
std::string parseFightOptions(std::span<const std::string_view> arguments, FightOptions& options);

// The command that shows the whole state of this fight.
std::string statusCommand(const FightOptions& options);

}  // namespace skada
