// The fight's use cases on the store in memory: what each comes to, and the console's words for
// it, where the combatant is gone, there is no hit to undo, or another hit came first; and the
// questions a hit on a combatant still asks, with the answers the fight knows left out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fight/memory_store.hpp"
#include "rules/sub_areas.hpp"
#include "session/fight_session.hpp"

namespace skada {
namespace {

// A fight session over a store in memory, with helpers that put a combatant and a hit in it. The
// store stands before the session because members are built in declaration order and the session
// is handed the store. Each scenario makes its own, so no combatant or hit carries over.
struct Fight {
  MemoryFightStore store;
  FightSession session{store};

  // Goes through the session, and returns the combatant as the call left it: the tests then use
  // its id to find it again. The checks here are EXPECT, since gtest's ASSERT cannot stand in a
  // function that returns a value.
  Combatant added(const std::string& name) {
    Combatant c{.id = 0, .name = name, .strength = 12, .toughness = 9, .absorption = {}};
    c.absorption[0] = 3;  // the head's
    bool existed = true;
    EXPECT_TRUE(session.add(c, existed).done());
    return c;
  }
  // Saves a finished hit straight into the store, with no dice and no questions, and returns the
  // number the store wrote back. An undo names a hit by that number.
  std::int64_t struck(const Combatant& c) {
    NewHit hit;
    hit.combatant = c.id;
    hit.subArea = 12;
    hit.totalDamage = 20;
    hit.reducedDamage = 16;
    hit.tally = {.trauma = 2, .pain = 3, .bleedRate = 1};
    hit.record = "{}";
    std::int64_t number = 0;
    EXPECT_EQ(store.save(hit, number), StoreStatus::ok);
    return number;
  }
};

// Each use case is run with a copy of a combatant the fight has already removed, and must answer
// `gone` with the shared sentence followed by its own tail.
TEST(FightSession, WhatIsNotDoneToACombatantAnotherTerminalTookAwayIsSaidInTheConsolesWords) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table can capture nothing; all they need
    // comes in as arguments.
    Outcome (*use)(FightSession&, const Combatant&);
    // The tail after the shared sentence. Reading the state changes nothing, so its tail is the
    // newline alone.
    const char* words;
  };
  // 78 columns, and the rest folded under it.
  const std::string gone = "Ann är inte längre med i striden: en annan terminal tog bort Ann eller började\n    en ny strid.";
  const std::vector<Case> cases = {
      {"change", [](FightSession& s, const Combatant& c) { return s.change(c); }, " Ingen ändrades.\n"},
      {"remove", [](FightSession& s, const Combatant& c) { return s.remove(c); }, " Ingen togs bort.\n"},
      {"last hit",
       [](FightSession& s, const Combatant& c) {
         std::optional<UndoneHit> last;
         return s.lastHit(c, last);
       },
       " Ingenting ångrades.\n"},
      {"undo",
       [](FightSession& s, const Combatant& c) {
         std::optional<UndoneHit> undone;
         return s.undo(c, 1, undone);
       },
       " Ingenting ångrades.\n"},
      {"state",
       [](FightSession& s, const Combatant& c) {
         RunningState state;
         return s.state(c, WoundsListed::ofEveryHit, state);
       },
       "\n"},
  };
  for (const Case& each : cases) {
    Fight fight;
    const Combatant ann = fight.added("Ann");
    // With a hit stored before the removal, the undo cases start from a combatant who did have
    // something to undo.
    fight.struck(ann);
    // ASSERT, because the expectations below mean nothing while Ann is still in the fight. For the
    // "remove" case this makes the use under test a second removal.
    ASSERT_TRUE(fight.session.remove(ann).done());
    const Outcome outcome = each.use(fight.session, ann);
    EXPECT_EQ(outcome.outcome, FightOutcome::gone) << each.what;
    EXPECT_EQ(outcome.words, gone + each.words) << each.what;
  }
}

// An undo takes two steps, asking for the last hit and then undoing it by number. The number lets
// the second step notice that the last hit has changed in between.
TEST(FightSession, AnUndoSaysWhereThereIsNoHitAndTakesBackOnlyTheHitItAskedAbout) {
  Fight fight;
  const Combatant ann = fight.added("Ann");
  std::optional<UndoneHit> last;
  Outcome outcome = fight.session.lastHit(ann, last);
  EXPECT_EQ(outcome.outcome, FightOutcome::refused);
  EXPECT_EQ(outcome.words, "Ann har inga träffar att ångra.\n");

  const std::int64_t first = fight.struck(ann);
  ASSERT_TRUE(fight.session.lastHit(ann, last).done());
  ASSERT_EQ(last->hit, first);
  fight.struck(ann);  // another terminal strikes between the question and its yes
  std::optional<UndoneHit> undone;
  // `first` was the last hit when asked about, but a second has been saved since, so the undo must
  // refuse rather than take back either one.
  outcome = fight.session.undo(ann, first, undone);
  EXPECT_EQ(outcome.outcome, FightOutcome::notTheLast);
  EXPECT_EQ(outcome.words, "Träff " + std::to_string(first) + " är inte längre den senaste mot Ann. Ingenting ångrades.\n");
  EXPECT_FALSE(undone);
  std::vector<CombatantSummary> list;
  ASSERT_TRUE(fight.session.combatants(list).done());
  // The first hit and the later one are both still counted: neither the question nor the refused
  // undo removed any.
  EXPECT_EQ(list.at(0).hits, 2);
}

TEST(FightSession, ANameIsRefusedOrFoundInWhateverCaseAndANumberNoCombatantHasIsSaidSo) {
  Fight fight;
  const Combatant ann = fight.added("Ann");
  std::string name;
  std::optional<Combatant> found;
  EXPECT_EQ(fight.session.named("", name, found).outcome, FightOutcome::refused);
  // A name already in the fight still comes back as done; it is `found`, holding the stored
  // combatant, that tells it from a new name.
  ASSERT_TRUE(fight.session.named("ANN", name, found).done());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, ann.id);
  CombatantSummary summary;
  // Ann is the only combatant, so the id after hers belongs to nobody.
  EXPECT_EQ(fight.session.combatant(ann.id + 1, summary).outcome, FightOutcome::noCombatant);
}

TEST(FightSession, AHitAsksTheArmourOnlyWhereNoneIsStoredForTheStruckBodyArea) {
  Fight fight;
  const Combatant ann = fight.added("Ann");  // an absorption of 3 stored for the head alone
  // Zero stands for "not found yet", so the loop keeps the first sub-area of each body area and
  // passes over the later ones.
  SubArea head = 0, leg = 0;
  for (SubArea s = kFirstSubArea; s <= kLastSubArea; ++s) {
    if (bodyAreaOf(s) == body::kHead && head == 0) head = s;
    if (bodyAreaOf(s) == body::kLeftLeg && leg == 0) leg = s;
  }
  // One slot for each question, indexed by its id; slots not set below stay zero.
  TypedAnswers typed{};
  typed[std::size_t(HitQuestionId::damageType)] = 1;
  typed[std::size_t(HitQuestionId::lethal)] = 1;
  typed[std::size_t(HitQuestionId::location)] = kTypedSubArea;
  typed[std::size_t(HitQuestionId::armour)] = 2;  // the game master's no, where it is asked
  typed[std::size_t(HitQuestionId::damage)] = 5;
  // Asks the session what is still to be answered for a hit on `struck`, and looks for one
  // question among it. `typed` is captured by reference, so each call overwrites the sub-area left
  // by the one before.
  auto asks = [&](SubArea struck, HitQuestionId id) {
    typed[std::size_t(HitQuestionId::subArea)] = struck;
    AskedQuestions still;
    EXPECT_TRUE(fight.session.questionsFor(ann.id, typed, struck, still).done());
    for (HitQuestionId asked : still) {
      if (asked == id) return true;
    }
    return false;
  };
  for (SubArea struck : {head, leg}) {
    EXPECT_FALSE(asks(struck, HitQuestionId::strength)) << struck;
    EXPECT_FALSE(asks(struck, HitQuestionId::toughness)) << struck;
    // Damage is asked although `typed` holds a 5 for it: the list leaves out what the fight knows,
    // not what has been typed.
    EXPECT_TRUE(asks(struck, HitQuestionId::damage)) << struck;
  }
  // The stored 3 for the head answers both armour questions. The leg's absorption is zero, so
  // there the first of them is asked.
  EXPECT_FALSE(asks(head, HitQuestionId::armour));
  EXPECT_FALSE(asks(head, HitQuestionId::absorption));
  EXPECT_TRUE(asks(leg, HitQuestionId::armour));
  EXPECT_FALSE(asks(leg, HitQuestionId::absorption));  // the no asks none
  AskedQuestions none;
  EXPECT_EQ(fight.session.questionsFor(ann.id + 1, typed, head, none).outcome, FightOutcome::noCombatant);
}

}  // namespace
}  // namespace skada
