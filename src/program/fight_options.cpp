/*
 * Builds the command that shows this fight's state, giving the file only where `options.named` is
 * set.
 */
#include "program/fight_options.hpp"

namespace skada {

std::string statusCommand(const FightOptions& options) {
  return options.named ? "skada --fight=" + options.path + " --status" : "skada --status";
}

}  // namespace skada
