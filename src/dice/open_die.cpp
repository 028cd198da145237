#include "dice/open_die.hpp"

namespace skada {

std::int64_t rollOpenD6s(RandomSource& random, std::int64_t count) {
  // A six is replaced by two dice still to be rolled. The dice are summed, so counting up the
  // dice to roll draws in exactly the order of rolling each die (and each six's two) to its
  // end. A six adds nothing and two dice more, without a branch: the faces are random, and a
  // branch on them would be mispredicted one time in six.
  std::int64_t total = 0;
  std::int64_t dice = count;
  std::int64_t rolled = 0;
  auto roll = [&](int draw) {
    int face = draw % 6;
    total += face;
    dice += 2 * (face == 0);
  };
  // Four at a time while four more dice are surely due (sixes only ever add dice), then one by one.
  for (; rolled + 4 <= dice; rolled += 4) {
    for (int draw : random.nextFourRandom()) roll(draw);
  }
  for (; rolled < dice; ++rolled) roll(random.nextRandom());
  return total;
}

std::int64_t rollOpenD6(RandomSource& random) { return rollOpenD6s(random, 1); }

}  // namespace skada
