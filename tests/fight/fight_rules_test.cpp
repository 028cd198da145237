// The rules of a fight, on the store in memory: a combatant known by its name in any case, what a
// hit adds to its state (never less than nothing per tally), an undo that gives the state back,
// a removal, a new fight, and hit numbers that are never given twice.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fight/memory_store.hpp"
#include "fight/running_sums.hpp"
#include "fight/stored_ranges.hpp"

namespace skada {
namespace {

// Adds a combatant that must be new and returns it as the store left it: add fills in the id,
// which the other helpers and tests use to name the combatant. EXPECT is used because an ASSERT
// needs a function returning void, so a failed add is reported but the test runs on.
Combatant added(FightStore& store, const std::string& name) {
  Combatant c;
  c.name = name;
  c.strength = 12;
  c.toughness = 9;
  c.absorption[2] = 4;
  // Starts as the wrong answer, so the check below passes only if add really writes false.
  bool existed = true;
  EXPECT_EQ(store.add(c, existed), StoreStatus::ok);
  EXPECT_FALSE(existed);
  return c;
}

// Builds a hit the store accepts, with bones, wounds, severed parts and knockback left at their
// defaults for a test to fill in. The damage numbers are fixed and have no tie to the tally, so
// each test chooses its tally freely.
NewHit hitOn(const Combatant& c, WoundTally tally) {
  NewHit hit;
  hit.combatant = c.id;
  hit.subArea = 12;
  hit.totalDamage = 20;
  hit.reducedDamage = 16;
  hit.tally = tally;
  hit.record = "{}";
  return hit;
}

// Returns the number the store gave the hit. It starts at 0, which stands apart from real numbers
// because a fight's first hit is number 1.
std::int64_t saved(FightStore& store, const NewHit& hit) {
  std::int64_t number = 0;
  EXPECT_EQ(store.save(hit, number), StoreStatus::ok);
  return number;
}

// Reads the sums and lists of one combatant afresh from the store. By default the wounds of every
// hit are listed; a test of the shorter list passes the other choice.
RunningState stateOf(FightStore& store, const Combatant& c, WoundsListed listed = WoundsListed::ofEveryHit) {
  RunningState state;
  EXPECT_EQ(store.runningState(c.id, listed, state), StoreStatus::ok);
  return state;
}

TEST(FightRules, ACombatantIsFoundByItsNameInAnyCase) {
  MemoryFightStore store;
  const Combatant asa = added(store, "Åsa Örn");
  added(store, "Björn");
  // The case varies on Å and Ö as well as on the ASCII letters, so folding ASCII alone would miss
  // three of the four spellings.
  for (const std::string typed : {"Åsa Örn", "åsa örn", "ÅSA ÖRN", "åSA öRN"}) {
    std::optional<Combatant> found;
    ASSERT_EQ(store.find(typed, found), StoreStatus::ok);
    ASSERT_TRUE(found) << typed;
    EXPECT_EQ(found->id, asa.id);
    EXPECT_EQ(found->name, "Åsa Örn");  // as first written
    EXPECT_EQ(found->absorption[2], 4);
  }
  std::optional<Combatant> found;
  ASSERT_EQ(store.find("Asa Orn", found), StoreStatus::ok);
  EXPECT_FALSE(found);  // another letter, not another case
  // The same name again is the combatant there is, with its values, not a second one.
  Combatant again;
  again.name = "ÅSA ÖRN";
  // Differs from the stored 12, so the checks below show that add overwrites its argument with the
  // combatant already there and leaves the stored values alone.
  again.strength = 1;
  bool existed = false;
  ASSERT_EQ(store.add(again, existed), StoreStatus::ok);
  EXPECT_TRUE(existed);
  EXPECT_EQ(again.id, asa.id);
  EXPECT_EQ(again.strength, 12);
  std::vector<CombatantSummary> list;
  ASSERT_EQ(store.combatants(list), StoreStatus::ok);
  ASSERT_EQ(list.size(), 2u);
  // The list follows the order of adding. Sorted by bytes, "Björn" (0x42 first) would come before
  // "Åsa" (0xC3 first).
  EXPECT_EQ(list[0].combatant.name, "Åsa Örn");
  EXPECT_EQ(list[1].combatant.name, "Björn");
}

TEST(FightRules, AHitAddsItsTallyButNeverLessThanNothing) {
  struct Case {
    WoundTally hit;
    WoundTally added;
    // True when no tally rises above nothing and at least one is below it: {-4, 0, -1} qualifies,
    // while {0, 0, 0} has nothing negative and {-4, 2, -1} still adds pain.
    bool armourTookAll;
  };
  const Case cases[] = {
      {{10, 5, 3}, {10, 5, 3}, false},
      {{0, 0, 0}, {0, 0, 0}, false},    // a blow that did nothing, but not through the armour
      {{-4, 2, -1}, {0, 2, 0}, false},  // the pain got through
      {{-4, 0, -1}, {0, 0, 0}, true},
      {{0, -3, 0}, {0, 0, 0}, true},
  };
  // Each tally is cut off at nothing on its own, so a negative trauma does not eat into the pain
  // of the same hit.
  for (const Case& c : cases) {
    EXPECT_EQ(addedToState(c.hit).trauma, c.added.trauma);
    EXPECT_EQ(addedToState(c.hit).pain, c.added.pain);
    EXPECT_EQ(addedToState(c.hit).bleedRate, c.added.bleedRate);
    EXPECT_EQ(armourTookWholeBlow(c.hit), c.armourTookAll);
  }
  MemoryFightStore store;
  const Combatant bo = added(store, "Bo");
  saved(store, hitOn(bo, {10, 5, 3}));
  saved(store, hitOn(bo, {-4, 2, -1}));  // lowers nothing, adds its pain
  // Clamping happens per hit, before summing. Pain is 5 + 2 + 0 = 7; adding the raw values and
  // clamping the total would give 5 + 2 - 50, hence 0.
  saved(store, hitOn(bo, {-50, -50, -50}));
  const RunningState state = stateOf(store, bo);
  // A hit that adds nothing to the tallies still counts as a hit.
  EXPECT_EQ(state.hits, 3);
  EXPECT_EQ(state.tally.trauma, 10);
  EXPECT_EQ(state.tally.pain, 7);
  EXPECT_EQ(state.tally.bleedRate, 3);
  std::vector<CombatantSummary> list;
  ASSERT_EQ(store.combatants(list), StoreStatus::ok);
  // The list of combatants carries its own hit count and sums, which must agree with the running
  // state.
  EXPECT_EQ(list[0].hits, 3);
  EXPECT_EQ(list[0].tally.pain, 7);
}

TEST(FightRules, AnUndoGivesBackTheStateBeforeTheHit) {
  MemoryFightStore store;
  const Combatant bo = added(store, "Bo");
  const Combatant ylva = added(store, "Ylva");
  NewHit first = hitOn(bo, {7, 3, 1});
  first.bones = {{12, "Benpipa"}};
  first.wounds = {{"Köttsår.", 2}};
  first.knockbackKind = 2;
  first.knockbackMetres = 1;
  saved(store, first);
  // Takes number 2, between Bo's two hits, so the undo has to pick out Bo's last hit and leave
  // Ylva's alone.
  saved(store, hitOn(ylva, {1, 1, 1}));
  const RunningState before = stateOf(store, bo);
  // Differs from the first hit in every part the state keeps, so anything left behind by the undo
  // shows up below.
  NewHit second = hitOn(bo, {-9, 40, 22});
  second.subArea = 4;
  second.totalDamage = 31;
  second.bones = {{4, "Nyckelben"}, {4, "Skulderblad"}};
  second.severed = {4};
  second.wounds = {{"Artärblödning.", 1}, {"Köttsår.", 1}};
  second.knockbackKind = 1;
  second.knockbackMetres = 3;
  const std::int64_t number = saved(store, second);
  // Numbers run through the whole fight, not per combatant: Bo's second hit is the fight's third.
  EXPECT_EQ(number, 3);
  EXPECT_EQ(stateOf(store, bo).tally.pain, 43);
  std::optional<UndoneHit> last;
  ASSERT_EQ(store.lastHit(bo.id, last), StoreStatus::ok);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->hit, 3);
  std::optional<UndoneHit> undone;
  // The last argument names the hit the caller believes is the last one, here the one lastHit just
  // reported. Without it, whichever hit is last is undone.
  ASSERT_EQ(store.undoLast(bo.id, undone, last->hit), StoreStatus::ok);
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->hit, 3);
  EXPECT_EQ(undone->subArea, 4);
  EXPECT_EQ(undone->totalDamage, 31);
  EXPECT_EQ(undone->tally.trauma, -9);  // as its report told it
  const RunningState after = stateOf(store, bo);
  EXPECT_EQ(after.hits, before.hits);
  // Had the undo subtracted the raw -9 that the hit reported, trauma would be 16. The hit added 0,
  // so 7 remains.
  EXPECT_EQ(after.tally.trauma, 7);
  EXPECT_EQ(after.tally.pain, 3);
  EXPECT_EQ(after.tally.bleedRate, 1);
  ASSERT_EQ(after.bones.size(), 1u);
  EXPECT_EQ(after.bones[0].bone, "Benpipa");
  EXPECT_TRUE(after.severed.empty());
  ASSERT_EQ(after.wounds.size(), 1u);
  EXPECT_EQ(after.wounds[0].count, 2);
  ASSERT_TRUE(after.lastKnockback);
  // The second hit's knockback replaced the first's as the latest; once it is undone, the one from
  // hit 1 must come back.
  EXPECT_EQ(after.lastKnockback->hit, 1);
  EXPECT_EQ(after.lastKnockback->kind, 2);
  EXPECT_EQ(stateOf(store, ylva).hits, 1);  // another's hits stay
}

TEST(FightRules, AnUndoOfNothingOrOfAHitNoLongerTheLastUndoesNothing) {
  MemoryFightStore store;
  const Combatant bo = added(store, "Bo");
  std::optional<UndoneHit> undone;
  // Having no hit to undo is an ordinary outcome: the status is ok and the empty optional tells
  // the caller that nothing happened.
  ASSERT_EQ(store.undoLast(bo.id, undone), StoreStatus::ok);
  EXPECT_FALSE(undone);
  std::optional<UndoneHit> last;
  ASSERT_EQ(store.lastHit(bo.id, last), StoreStatus::ok);
  EXPECT_FALSE(last);
  saved(store, hitOn(bo, {5, 5, 5}));
  saved(store, hitOn(bo, {6, 6, 6}));
  ASSERT_EQ(store.undoLast(bo.id, undone, 1), StoreStatus::ok);  // another terminal struck hit 2 meanwhile
  EXPECT_FALSE(undone);
  EXPECT_EQ(stateOf(store, bo).hits, 2);
  EXPECT_EQ(stateOf(store, bo).tally.trauma, 11);
}

TEST(FightRules, AHitsNumberIsNeverGivenAgainUntilANewFight) {
  MemoryFightStore store;
  const Combatant bo = added(store, "Bo");
  EXPECT_EQ(saved(store, hitOn(bo, {1, 1, 1})), 1);
  EXPECT_EQ(saved(store, hitOn(bo, {2, 2, 2})), 2);
  std::optional<UndoneHit> undone;
  ASSERT_EQ(store.undoLast(bo.id, undone), StoreStatus::ok);
  // Number 2 was undone but stays spent, so the next hit is 3. Counting the hits that remain would
  // give 2 again.
  EXPECT_EQ(saved(store, hitOn(bo, {3, 3, 3})), 3);
  ASSERT_EQ(store.remove(bo.id), StoreStatus::ok);
  const Combatant ylva = added(store, "Ylva");
  // Removing Bo takes away every hit in the store, yet the numbering goes on at 4.
  EXPECT_EQ(saved(store, hitOn(ylva, {4, 4, 4})), 4);

  // Goes in as the wanted name and comes back as the name really used, so it must be read after
  // the call and set again before the next.
  std::string keptAs = "strid-1.sqlite";
  ASSERT_EQ(store.startAnew(keptAs), StoreStatus::ok);
  EXPECT_EQ(keptAs, "strid-1.sqlite");
  std::vector<CombatantSummary> list;
  ASSERT_EQ(store.combatants(list), StoreStatus::ok);
  EXPECT_TRUE(list.empty());
  const Combatant new_ = added(store, "Ylva");
  EXPECT_EQ(saved(store, hitOn(new_, {5, 5, 5})), 1);
  EXPECT_EQ(stateOf(store, new_).tally.trauma, 5);
  // The fight before, kept as it was, and never overwritten.
  MemoryFightStore* kept = store.kept("strid-1.sqlite");
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->combatants(list), StoreStatus::ok);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].combatant.name, "Ylva");
  // Bo's hits went with him before the fight was put away, which leaves Ylva's single hit, number
  // 4, with trauma 4.
  EXPECT_EQ(list[0].hits, 1);
  EXPECT_EQ(list[0].tally.trauma, 4);
  // A name taken gets the next free one; an empty fight keeps nothing.
  keptAs = "strid-1.sqlite";
  ASSERT_EQ(store.startAnew(keptAs), StoreStatus::ok);
  EXPECT_EQ(keptAs, "strid-1.sqlite-2");
  ASSERT_NE(store.kept("strid-1.sqlite-2"), nullptr);
  EXPECT_EQ(store.kept("strid-1.sqlite")->combatants(list), StoreStatus::ok);
  // The second fight had trauma 5, so a 4 here shows that the first kept fight was not replaced.
  EXPECT_EQ(list[0].tally.trauma, 4);
  keptAs = "strid-3.sqlite";
  ASSERT_EQ(store.startAnew(keptAs), StoreStatus::ok);
  // Nobody has been added since the last new fight, so there is nothing to keep, and the wanted
  // name is cleared to say so.
  EXPECT_EQ(keptAs, "");
  EXPECT_EQ(store.kept("strid-3.sqlite"), nullptr);
}

TEST(FightRules, ARemovedCombatantLeavesNothingAndOthersAsTheyWere) {
  MemoryFightStore store;
  const Combatant bo = added(store, "Bo");
  const Combatant ylva = added(store, "Ylva");
  NewHit hit = hitOn(bo, {8, 8, 8});
  hit.wounds = {{"Köttsår.", 1}};
  saved(store, hit);
  saved(store, hitOn(ylva, {2, 3, 4}));
  ASSERT_EQ(store.remove(bo.id), StoreStatus::ok);
  std::optional<Combatant> found;
  ASSERT_EQ(store.find("Bo", found), StoreStatus::ok);
  EXPECT_FALSE(found);
  std::vector<CombatantSummary> list;
  ASSERT_EQ(store.combatants(list), StoreStatus::ok);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].combatant.name, "Ylva");
  EXPECT_EQ(list[0].tally.bleedRate, 4);
  // A new Bo starts from nothing.
  const Combatant again = added(store, "Bo");
  EXPECT_EQ(stateOf(store, again).hits, 0);
  EXPECT_TRUE(stateOf(store, again).wounds.empty());
}

// Screens may hold an id across a removal or a new fight. If ids were reused, a stale one would
// silently point at somebody else, and the refusals checked in the next test could not work.
TEST(FightRules, ACombatantsIdIsNeverGivenAgainNotEvenInANewFight) {
  MemoryFightStore store;
  const Combatant bo = added(store, "Bo");
  const Combatant ylva = added(store, "Ylva");
  ASSERT_EQ(store.remove(ylva.id), StoreStatus::ok);
  const Combatant sten = added(store, "Sten");  // the last added removed: its id is spent all the same
  EXPECT_NE(sten.id, ylva.id);
  std::string keptAs = "strid-1.sqlite";
  ASSERT_EQ(store.startAnew(keptAs), StoreStatus::ok);
  const Combatant again = added(store, "Bo");  // in the new fight, the same name
  for (const Combatant& before : {bo, ylva, sten}) EXPECT_NE(again.id, before.id) << before.name;
}

// What another terminal's screen still names after a removal or a new fight is nobody: every
// change of it is refused and changes nothing, every look at it says so.
TEST(FightRules, WhatTakesACombatantNoLongerInTheFightDoesNothing) {
  struct Case {
    const char* meanwhile;
    // A plain function pointer, so the lambdas capture nothing and get the store and combatant as
    // arguments. They return void, which lets them use ASSERT; a failure there ends the lambda,
    // not the whole test.
    void (*done)(MemoryFightStore& store, const Combatant& bo);
  };
  const Case cases[] = {
      {"removed", [](MemoryFightStore& store, const Combatant& bo) { ASSERT_EQ(store.remove(bo.id), StoreStatus::ok); }},
      {"a new fight", [](MemoryFightStore& store, const Combatant&) {
         std::string keptAs = "strid-1.sqlite";
         ASSERT_EQ(store.startAnew(keptAs), StoreStatus::ok);
       }},
      {"a new fight and a newcomer", [](MemoryFightStore& store, const Combatant&) {
         std::string keptAs = "strid-1.sqlite";
         ASSERT_EQ(store.startAnew(keptAs), StoreStatus::ok);
         saved(store, hitOn(added(store, "Ylva"), {3, 3, 3}));
       }},
      {"never added", [](MemoryFightStore&, const Combatant&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meanwhile);
    MemoryFightStore store;
    Combatant bo = added(store, "Bo");
    saved(store, hitOn(bo, {5, 5, 5}));
    // Moves to an id the store has not given out, while the real Bo stays in the fight with his
    // one hit.
    if (std::string(c.meanwhile) == "never added") bo.id += 7;
    c.done(store, bo);
    // Empty after a removal or a bare new fight. With a newcomer it holds Ylva, and in the last
    // case Bo, each with one hit, so those two show that nobody else is touched.
    std::vector<CombatantSummary> before;
    ASSERT_EQ(store.combatants(before), StoreStatus::ok);

    std::int64_t number = 0;
    EXPECT_EQ(store.save(hitOn(bo, {1, 1, 1}), number), StoreStatus::gone);
    std::optional<UndoneHit> undone;
    EXPECT_EQ(store.undoLast(bo.id, undone), StoreStatus::gone);
    // Numbering restarts in a new fight, so with a newcomer, hit 1 exists but is Ylva's. The
    // number alone must not be enough to undo it.
    EXPECT_EQ(store.undoLast(bo.id, undone, 1), StoreStatus::gone);
    EXPECT_FALSE(undone);
    std::optional<UndoneHit> last;
    EXPECT_EQ(store.lastHit(bo.id, last), StoreStatus::gone);
    EXPECT_FALSE(last);
    RunningState state;
    EXPECT_EQ(store.runningState(bo.id, WoundsListed::ofEveryHit, state), StoreStatus::gone);
    Combatant changed = bo;
    changed.strength = 1;
    EXPECT_EQ(store.change(changed), StoreStatus::gone);
    EXPECT_EQ(store.remove(bo.id), StoreStatus::gone);

    std::vector<CombatantSummary> after;
    ASSERT_EQ(store.combatants(after), StoreStatus::ok);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].combatant.name, before[i].combatant.name);
      EXPECT_EQ(after[i].combatant.strength, before[i].combatant.strength);
      EXPECT_EQ(after[i].hits, before[i].hits);
    }
  }
}

TEST(FightRules, AfterAHitOnlyItsWoundTextsAreListedAndTheRestCounted) {
  MemoryFightStore store;
  const Combatant bo = added(store, "Bo");
  NewHit first = hitOn(bo, {1, 1, 1});
  // The second line stands for three wounds of the same text, yet counts as one line in
  // woundsNotListed: 2, not 4.
  first.wounds = {{"Köttsår.", 1}, {"Skråma.", 3}};
  saved(store, first);
  NewHit second = hitOn(bo, {1, 1, 1});
  second.wounds = {{"Artärblödning.", 1}};
  second.bones = {{12, "Benpipa"}};
  saved(store, second);
  const RunningState state = stateOf(store, bo, WoundsListed::ofTheLastHit);
  ASSERT_EQ(state.wounds.size(), 1u);
  EXPECT_EQ(state.wounds[0].text, "Artärblödning.");
  EXPECT_EQ(state.wounds[0].hit, 2);
  EXPECT_EQ(state.woundsNotListed, 2);  // two lines of the first hit
  EXPECT_EQ(state.bones.size(), 1u);    // what lasts is always listed whole
  // Asking for every hit gives the two lines of the first and the one of the second.
  EXPECT_EQ(stateOf(store, bo).wounds.size(), 3u);
}

TEST(FightRules, OnlyWhatAReaderTakesBackIsKept) {
  MemoryFightStore store;
  const Combatant bo = added(store, "Bo");
  // Five copies of an acceptable hit, each spoiled in a single way, so every refusal can be traced
  // to that one fault.
  std::vector<NewHit> refused(5, hitOn(bo, {1, 1, 1}));
  refused[0].wounds = {{"Två\nrader", 1}};
  refused[1].bones = {{12, ""}};
  refused[2].tally.trauma = kMostHitTally + 1;
  refused[3].severed = {27};  // no sub-area of the body
  refused[4].knockbackKind = 3;
  for (const NewHit& hit : refused) {
    std::int64_t number = 0;
    EXPECT_EQ(store.save(hit, number), StoreStatus::failed);
  }
  EXPECT_EQ(stateOf(store, bo).hits, 0);
  // The limit itself is accepted on both sides, where one more was refused above.
  NewHit widest = hitOn(bo, {kMostHitTally, -kMostHitTally, 0});
  widest.subArea = -7;  // a typed number that strikes none of the body is kept as typed
  // Number 1 shows that the five refused hits used up no numbers.
  EXPECT_EQ(saved(store, widest), 1);
  EXPECT_EQ(stateOf(store, bo).tally.trauma, kMostHitTally);
  Combatant digits;
  digits.name = "123";  // digits pick from the list
  Combatant unarmoured;
  unarmoured.name = "Ylva";
  unarmoured.absorption[0] = -1;  // none is no absorption, not a negative one
  // Taken by value because add may write into its argument.
  for (Combatant c : {digits, unarmoured}) {
    bool existed = false;
    EXPECT_EQ(store.add(c, existed), StoreStatus::failed) << c.name;
  }
  Combatant changed = bo;
  // A change is held to the same rule for names as an add, and a refused one leaves the stored
  // name as it was.
  changed.name = "Bo\nBo";
  EXPECT_EQ(store.change(changed), StoreStatus::failed);
  std::vector<CombatantSummary> list;
  ASSERT_EQ(store.combatants(list), StoreStatus::ok);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].combatant.name, "Bo");
}

}  // namespace
}  // namespace skada
