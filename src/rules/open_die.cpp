#include "rules/open_die.hpp"

#include <algorithm>

namespace skada {

namespace {

// Eight dice at a time, `rounds` times: adds their faces to `total` and returns how many
// sixes came up.

std::int64_t rollEightAtATime(RandomSource& random, std::int64_t rounds, std::int64_t& total) {
  FourLanes faces{}, sixes{};
  for (std::int64_t round = 0; round < rounds; ++round) {
    FourLanes first, second;
    random.nextEightRandom(first, second);
    const FourLanes firstFaces = openDieFaces(first), secondFaces = openDieFaces(second);
    faces += firstFaces + secondFaces;
    sixes -= (firstFaces == 0u) + (secondFaces == 0u);  // a true comparison is all ones, -1
  }
  std::int64_t sixCount = 0;
  for (int lane = 0; lane < 4; ++lane) {
    total += faces[lane];
    sixCount += sixes[lane];
  }
  return sixCount;
}

}  // namespace

std::int64_t rollOpenD6s(RandomSource& random, std::int64_t count) {
  // A six is replaced by two dice still to be rolled. The dice are summed, so counting up the
  // dice to roll draws in exactly the order of rolling each die (and each six's two) to its
  // end. A six adds nothing and two dice more, without a branch: the faces are random, and a
  // branch on them would be mispredicted one time in six.
  std::int64_t total = 0;
  std::int64_t dice = count;
  std::int64_t rolled = 0;
  // Many dice: eight at a time for as many rounds as are surely due, then count in the sixes
  // those rounds brought (sixes only ever add dice) and go on. A lane's sum stays below 2^32
  // within the rounds of one go (at most 10 a round).
  constexpr std::int64_t kMostRounds = std::int64_t(1) << 24;
  while (dice - rolled >= 8) {
    const std::int64_t rounds = std::min((dice - rolled) / 8, kMostRounds);
    dice += 2 * rollEightAtATime(random, rounds, total);
    rolled += 8 * rounds;
  }
  auto roll = [&](int draw) {
    int face = draw % 6;
    total += face;
    dice += 2 * (face == 0);
  };
  // The last few dice (and the sixes among them): four at a time while four more are surely
  // due, then one by one.
  for (; rolled + 4 <= dice; rolled += 4) {
    for (int draw : random.nextFourRandom()) roll(draw);
  }
  for (; rolled < dice; ++rolled) roll(random.nextRandom());
  return total;
}

std::int64_t rollOpenD6(RandomSource& random) { return rollOpenD6s(random, 1); }

}  // namespace skada
