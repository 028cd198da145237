#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "rules/drawn_chance.hpp"
#include "rules/open_die.hpp"
#include "rules/random_source.hpp"

namespace skada {
namespace {

std::vector<int> firstDraws(std::uint32_t seed, int count) {
  RandomSource random;
  random.seedRandom(seed);
  std::vector<int> draws;
  for (int i = 0; i < count; ++i) draws.push_back(random.nextRandom());
  return draws;
}

TEST(RandomSource, GivesTheGamesKnownDraws) {
  EXPECT_EQ(firstDraws(1, 6), (std::vector<int>{16838, 5758, 10113, 17515, 31051, 5627}));
  EXPECT_EQ(firstDraws(0, 3), (std::vector<int>{0, 21468, 9988}));
  RandomSource unseeded;  // holds 1 before seeding
  EXPECT_EQ(unseeded.nextRandom(), 16838);
}

// The open-ended die as the game defines it: a six is two more dice, the first rolled to its
// end before the second begins.
std::int64_t openDieByTheRule(RandomSource& random) {
  int face = random.nextRandom() % 6;
  if (face != 0) return face;
  std::int64_t first = openDieByTheRule(random);
  return first + openDieByTheRule(random);
}

TEST(OpenDie, DrawsAsTheRecursiveRuleOverManySeeds) {
  int sixes = 0;
  for (std::uint32_t seed = 0; seed < 3000; ++seed) {
    RandomSource byRule, byLoop;
    byRule.seedRandom(seed);
    byLoop.seedRandom(seed);
    std::int64_t expected = openDieByTheRule(byRule);
    std::int64_t got = rollOpenD6(byLoop);
    ASSERT_EQ(got, expected) << "seed " << seed;
    ASSERT_EQ(byLoop.nextRandom(), byRule.nextRandom()) << "seed " << seed << ": a different number of draws";
    ASSERT_GE(got, 1);
    if (got >= 6) ++sixes;
  }
  EXPECT_GT(sixes, 0);  // the seeds reach the open end
}

TEST(OpenDie, FacesSideBySideAreTheRemainderOfEveryDraw) {
  for (std::uint32_t draw = 0; draw < 32768; draw += 4) {
    const FourLanes faces = openDieFaces(FourLanes{draw, draw + 1, draw + 2, draw + 3});
    for (std::uint32_t lane = 0; lane < 4; ++lane) ASSERT_EQ(faces[lane], (draw + lane) % 6) << draw + lane;
  }
}

TEST(OpenDie, SeveralDiceDrawAsOneAfterAnother) {
  // Counts around every width the dice are drawn in at once, and long runs full of sixes.
  for (std::int64_t count : {-3, 0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 100, 1000, 100000}) {
    RandomSource together, oneByOne;
    together.seedRandom(77);
    oneByOne.seedRandom(77);
    std::int64_t expected = 0;
    for (std::int64_t i = 0; i < count; ++i) expected += openDieByTheRule(oneByOne);
    EXPECT_EQ(rollOpenD6s(together, count), expected) << count << " dice";
    EXPECT_EQ(together.nextRandom(), oneByOne.nextRandom()) << count << " dice";
  }
}

TEST(OpenDie, ASixIsNeverWorthSixFromOneDraw) {
  // Seed 0 draws 0 first: a six, so at least two more dice follow.
  RandomSource random;
  random.seedRandom(0);
  EXPECT_GE(rollOpenD6(random), 2);
}

TEST(DrawnChance, WoundRollsCoverOneToTheDieEvenForANegativeDie) {
  RandomSource random;
  random.seedRandom(3);
  DrawnChance chance(random);
  for (int die : {1, 6, 10, -4}) {
    int lowest = 1000, highest = -1000;
    for (int i = 0; i < 2000; ++i) {
      int roll = chance.woundRoll(die, {});
      lowest = std::min(lowest, roll);
      highest = std::max(highest, roll);
    }
    EXPECT_EQ(lowest, 1) << "die " << die;
    EXPECT_EQ(highest, die < 0 ? -die : die) << "die " << die;
  }
}

// Wound rolls are draw mod |die| plus 1, one draw each, also between the other draws of a hit
// (an organ draw after every fifth roll), for dice of every size; then the generator stands where
// that many draws leave it.
TEST(DrawnChance, WoundRollsDrawOneAfterAnotherAmongOtherDraws) {
  const std::int32_t dice[] = {1, 2, 3, 6, 7, 10, 11, 100, 1000, 4097, 32767, 32768, 32769, 100000, -4, -32768,
                               std::numeric_limits<std::int32_t>::min()};
  for (std::int32_t die : dice) {
    const std::int64_t sides = die < 0 ? -std::int64_t(die) : die;
    for (std::uint32_t seed : {1u, 2024u, 4000000000u}) {
      RandomSource random, reference;
      random.seedRandom(seed);
      reference.seedRandom(seed);
      DrawnChance chance(random);
      for (std::int64_t roll = 1; roll <= 300; ++roll) {
        const int expected = int(reference.nextRandom() % sides) + 1;
        ASSERT_EQ(chance.woundRoll(die, {roll, 300}), expected) << "die " << die << ", roll " << roll;
        if (roll % 5 == 0) {
          ASSERT_EQ(chance.organDraw(), reference.nextRandom() % 10) << "die " << die;
        }
      }
      ASSERT_EQ(random.nextRandom(), reference.nextRandom()) << "die " << die << ": a different number of draws";
    }
  }
}

// The remainder without a division, for every draw the generator can give (0 to 32767, all of
// them come up within a million draws) and dice around the draw's range and the 32-bit edge.
TEST(DrawnChance, WoundRollsAreTheRemainderOfEveryPossibleDraw) {
  for (std::int32_t die : {3, 7, 32767, 32768, 65535, 1 << 30, std::numeric_limits<std::int32_t>::max(),
                           std::numeric_limits<std::int32_t>::min() + 1, std::numeric_limits<std::int32_t>::min()}) {
    const std::int64_t sides = die < 0 ? -std::int64_t(die) : die;
    RandomSource random, reference;
    random.seedRandom(77);
    reference.seedRandom(77);
    DrawnChance chance(random);
    std::vector<bool> drawn(32768);
    for (int roll = 0; roll < 1000000; ++roll) {
      const int draw = reference.nextRandom();
      drawn[std::size_t(draw)] = true;
      ASSERT_EQ(chance.woundRoll(die, {}), int(draw % sides) + 1) << "die " << die << ", draw " << draw;
    }
    ASSERT_EQ(std::count(drawn.begin(), drawn.end(), true), 32768);
  }
}

TEST(DrawnChance, ALocationAlwaysTakesTwoDrawsUpFront) {
  RandomSource random, expected;
  random.seedRandom(1);
  expected.seedRandom(1);
  DrawnChance chance(random);
  chance.beginLocation();
  EXPECT_EQ(chance.areaDraw(), expected.nextRandom() % 10);     // 16838 -> 8
  EXPECT_EQ(chance.subAreaDraw(), expected.nextRandom() % 10);  // 5758 -> 8
  EXPECT_EQ(random.nextRandom(), expected.nextRandom());
}

}  // namespace
}  // namespace skada
