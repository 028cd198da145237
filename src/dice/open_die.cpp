#include "dice/open_die.hpp"

namespace skada {

std::int64_t rollOpenD6s(RandomSource& random, std::int64_t count) {
  // A six replaces one die still to be rolled by two. The dice are summed, so draining one
  // counter draws in exactly the order of rolling each die (and each six's two) to its end.
  std::int64_t total = 0;
  for (std::int64_t pending = count; pending > 0;) {
    int face = random.nextRandom() % 6;
    if (face == 0) {
      ++pending;
    } else {
      total += face;
      --pending;
    }
  }
  return total;
}

std::int64_t rollOpenD6(RandomSource& random) { return rollOpenD6s(random, 1); }

}  // namespace skada
