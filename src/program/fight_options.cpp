/*
 * Builds the command that shows a fight, naming its file only where `options.named` holds.
 */
#include "program/fight_options.hpp"

#include "console/escaped_controls.hpp"

namespace skada {

std::string statusCommand(const FightOptions& options) {
  return options.named ? "skada --fight=" + escapedControls(options.path) + " --status" : "skada --status";
}

}  // namespace skada
