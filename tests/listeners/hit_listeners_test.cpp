// One hit told to several listeners: each hears every event of the hit, the first before the
// second each time, from one resolution whose chance elements are asked once.
#include "listeners/hit_listeners.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/resolve_hit.hpp"
#include "support/scripted_chance.hpp"

namespace skada {
namespace {

using testing::ScriptedChance;

// Writes "<name> <event>" into a log it shares with the other listeners.
class LoggingListener final : public HitReport {
 public:
  LoggingListener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

  void struck(const StruckHit&) override { note("struck"); }
  void woundRolled(const WoundRoll& roll) override { note("roll " + std::to_string(roll.face)); }
  void teethCounted(const WoundRoll&, std::int64_t) override { note("teeth"); }
  void boneChecked(const BoneCheckResult&) override { note("bone"); }
  void organStruck(int) override { note("organ"); }
  void severingChecked(const SeveringResult&) override { note("severing"); }
  void tallied(const WoundTally&) override { note("tally"); }
  void knockedBack(const Knockback&) override { note("knockback"); }

 private:
  void note(const std::string& event) { log_.push_back(name_ + " " + event); }
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(HitListeners, EachHearsEveryEventInTurnFromOneResolution) {
  // A lethal cut to the neck, damage 25: two wound rolls, row 6 a bone check, row 8 an open
  // wound; then the severing check, the tally and the knockback. Its script holds one hit's
  // chance elements: asked twice, it would run out.
  HitAnswers answers;
  answers.damageType = 1;
  answers.lethalChoice = 2;
  answers.location = {.rolled = false, .rollMode = 0, .typedArea = std::nullopt, .subArea = 3};
  answers.damage.typed = 25;
  answers.woundDie = 10;
  answers.quickAttackChoice = 1;
  answers.strength = 9;
  answers.toughness = 10;
  ScriptedChance chance;
  chance.woundRolls = {6, 8};
  chance.diceSums = {10, 5};
  std::vector<std::string> log;
  LoggingListener report("report", log);
  LoggingListener record("record", log);
  LoggingListener notes("notes", log);
  HitListeners all(report, record, notes);
  EXPECT_EQ(resolveHit(chance, all, answers), HitEnd::done);
  EXPECT_TRUE(chance.exhausted());
  std::vector<std::string> expected;
  for (const char* event : {"struck", "roll 6", "bone", "roll 8", "severing", "tally", "knockback"}) {
    for (const char* who : {"report", "record", "notes"}) expected.push_back(std::string(who) + " " + event);
  }
  EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace skada
