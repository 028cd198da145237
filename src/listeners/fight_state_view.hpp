// A combatant's running state as the screen shows it: the tallies, then everything that lasts,
// folded: each broken bone, severed part and wound text once, with how often it came up and in
// which hits, and the last knockback. After a hit at most a screenful of wound texts (those of
// the latest hits) stand, with a line saying how many more there are and what shows them all,
// and a long list of hits by its first and last; without a limit every text and hit stands.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "fight/fight_store.hpp"

namespace skada {

struct WoundTextLimit {
  std::size_t most = 0;      // wound texts shown at most
  std::string showsAll;      // the command that shows them all
};

inline constexpr std::size_t kMostWoundTextsAfterAHit = 12;

// `state` lists the wound texts of every hit.
std::string stateView(const std::string& name, const RunningState& state,
                      const std::optional<WoundTextLimit>& limit = std::nullopt);

}  // namespace skada
