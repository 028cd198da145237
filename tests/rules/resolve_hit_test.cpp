// One hit from its answers to the sink, event by event: what a listener hears, with the dice and
// sums the console report does not print, and a hit that stops where its chance source runs dry.
#include "rules/resolve_hit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_chance.hpp"

namespace skada {
namespace {

using testing::ScriptedChance;

// Every event of a hit as one line.
class RecordingReport final : public HitReport {
 public:
  std::vector<std::string> events;

  void struck(const StruckHit& hit) override {
    note("struck " + std::to_string(hit.subArea) + " " + std::to_string(hit.totalDamage) + " " +
         std::to_string(hit.reducedDamage));
  }
  void woundRolled(const WoundRoll& roll) override {
    std::string line = "roll " + std::to_string(roll.which.number) + "/" + std::to_string(roll.which.of) + " T" +
                       std::to_string(roll.die) + " " + std::to_string(roll.face);
    if (roll.row != nullptr) {
      line += " region " + std::to_string(int(roll.identity.region)) + " row " + std::to_string(roll.identity.row);
    }
    note(line);
  }
  void teethCounted(const WoundRoll& roll, std::int64_t teeth) override {
    note("teeth " + std::to_string(roll.face) + " " + std::to_string(teeth));
  }
  void boneChecked(const BoneCheckResult& check) override {
    note("bone " + std::string(check.check->name()) + " " + std::to_string(check.dice) + " dice sum " +
         std::to_string(check.sum) + (check.broken ? " broken" : " holds"));
  }
  void organStruck(int organ) override { note("organ " + std::to_string(organ)); }
  void severingChecked(const SeveringResult& severing) override {
    note("severing " + std::to_string(severing.subArea) + " " + std::to_string(severing.dice) + " dice sum " +
         std::to_string(severing.sum) + (severing.severed ? " severed" : " holds"));
  }
  void tallied(const WoundTally& tally) override {
    note("tally " + std::to_string(std::int64_t(tally.trauma)) + " " + std::to_string(std::int64_t(tally.pain)) +
         " " + std::to_string(std::int64_t(tally.bleedRate)));
  }
  void knockedBack(const Knockback& knockback) override {
    note(std::string("knockback ") + (knockback.kind == KnockbackKind::thrown   ? "thrown "
                                      : knockback.kind == KnockbackKind::pushed ? "pushed "
                                                                                : "none ") +
         std::to_string(knockback.metres));
  }

 private:
  void note(std::string line) { events.push_back(std::move(line)); }
};

HitAnswers typedCut(SubArea subArea, std::int64_t damage, std::int32_t strength) {
  HitAnswers answers;
  answers.damageType = 1;
  answers.lethalChoice = 2;
  answers.location = {.rolled = false, .rollMode = 0, .typedArea = std::nullopt, .subArea = subArea};
  answers.damage.typed = damage;
  answers.woundDie = 10;
  answers.quickAttackChoice = 1;
  answers.strength = strength;
  answers.toughness = 10;
  return answers;
}

TEST(ResolveHit, ALethalCutToTheNeckTellsEveryStepInDrawOrder) {
  // Damage 25: U 3, two rolls. Row 6 checks the neck vertebrae with U dice, 10 beats strength 9;
  // row 8 is an open wound. Severing: 25 / 10 + 1 for the lethal attack, the neck takes none
  // away, 5 holds. Tally: base 6, 9, 3; vertebrae +6 pain; open wound +3 trauma, +6 pain.
  // 25 is above strength and toughness 19: thrown (25 - 19) / 5 + 1 metres.
  ScriptedChance chance;
  chance.woundRolls = {6, 8};
  chance.diceSums = {10, 5};
  RecordingReport report;
  EXPECT_EQ(resolveHit(chance, report, typedCut(3, 25, 9)), HitEnd::done);
  EXPECT_TRUE(chance.exhausted());
  EXPECT_EQ(report.events, (std::vector<std::string>{
                               "struck 3 25 25",
                               "roll 1/2 T10 6 region 2 row 6",
                               "bone Nackkotor 3 dice sum 10 broken",
                               "roll 2/2 T10 8 region 2 row 8",
                               "severing 3 3 dice sum 5 holds",
                               "tally 9 21 3",
                               "knockback thrown 2",
                           }));
}

TEST(ResolveHit, AFaceAboveTheTableIsToldWithoutARow) {
  ScriptedChance chance;
  chance.woundRolls = {11};
  chance.diceSums = {0};
  RecordingReport report;
  HitAnswers answers = typedCut(19, 15, 20);  // Vänster lår
  answers.woundDie = 20;
  EXPECT_EQ(resolveHit(chance, report, answers), HitEnd::done);
  EXPECT_EQ(report.events[1], "roll 1/1 T20 11");
}

// Hands out wound rolls of 9 and runs dry at the roll numbered `stopAt`.
class RunningDry final : public Chance {
 public:
  explicit RunningDry(std::int64_t stopAt) : stopAt_(stopAt) {}
  int draws = 0;

  void beginLocation() override {}
  int areaDraw() override { return ++draws, 0; }
  int subAreaDraw() override { return ++draws, 0; }
  int woundRoll(std::int32_t, WoundRollNumber which) override {
    ++draws;
    if (which.number == stopAt_) stop();
    return 9;
  }
  int organDraw() override { return ++draws, 0; }
  std::int64_t openDice(std::int64_t, std::string_view) override { return ++draws, 0; }

 private:
  std::int64_t stopAt_;
};

TEST(ResolveHit, AHitStopsAtTheRollItsSourceCouldNotGive) {
  // A cut to the skull at damage 35: three rolls. The second never comes: nothing more is told,
  // and nothing more is drawn (no third roll, no severing dice).
  RunningDry chance(2);
  RecordingReport report;
  EXPECT_EQ(resolveHit(chance, report, typedCut(2, 35, 10)), HitEnd::stopped);
  EXPECT_EQ(report.events, (std::vector<std::string>{"struck 2 35 35", "roll 1/3 T10 9 region 1 row 9"}));
  EXPECT_EQ(chance.draws, 2);
}

}  // namespace
}  // namespace skada
