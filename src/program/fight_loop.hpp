// The loop of a fight's screens: who is struck, the hit, the state and what next (another hit,
// an undo, a change, a removal, a new fight, the end).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/fight_questions.hpp"
#include "fight/fight_store.hpp"
#include "program/fight_strike.hpp"
#include "rules/random_source.hpp"
#include "session/fight_session.hpp"

namespace skada {

// Each step says whether the fight goes on, ends (the game master's answer, or the input's end
// where nothing was under way), stops at the input's end in the midst of something (`unsaved()`
// says what was lost), failed in the store (`failure()`), or found the combatant the screen named
// no longer in the fight (another terminal removed it or began a new fight), which goes back to
// the list of who is struck with a word of what was not done.
class FightLoop {
 public:
  enum class Step { on, done, ended, failed, lost };

  FightLoop(Console& console, FightStore& store, ConsoleDice& dice, const RandomSource& random,
            const std::string& path, std::string showsAll)
      : console_(console),
        dialogue_(console),
        fight_(store),
        dice_(dice),
        random_(random),
        path_(path),
        showsAll_(std::move(showsAll)) {}

  Step run(std::string notice);

  StoreStatus failure() const { return failure_; }
  // Whether the store failure was of a read, which saves nothing and so leaves nothing unsaved.
  bool failedReading() const { return failedReading_; }
  std::string_view unsaved() const { return unsaved_; }
  // Whether the input ended at a question where nothing was under way.
  bool inputEnded() const { return inputEnded_; }

 private:
  Step stepAfter(const Outcome& outcome, bool reading = false);
  Step endedWhile(std::string_view unsaved);
  Step combatants(std::vector<CombatantSummary>& list) { return stepAfter(fight_.combatants(list), true); }
  Step chooseCombatant(std::optional<Combatant>& struck, std::string notice);
  Step pick(std::string_view title, std::string_view question, std::optional<CombatantSummary>& picked,
            std::string_view unsaved);
  Step confirm(const std::string& question, std::string_view yes, bool& confirmed, std::string_view unsaved);
  Step changeCombatant(std::string& notice);
  Step removeCombatant(std::string& notice);
  Step startAnew(std::string& notice);
  Step strike(Combatant& c);
  Step afterHit(Combatant& c, WhatNext& next);

  Console& console_;
  Dialogue dialogue_;
  FightSession fight_;
  ConsoleDice& dice_;
  const RandomSource& random_;
  const std::string& path_;
  std::string showsAll_;
  StoreStatus failure_ = StoreStatus::ok;
  bool failedReading_ = false;
  std::string_view unsaved_;
  std::string lostNotice_;  // what the list says after a step was lost
  bool inputEnded_ = false;
};

}  // namespace skada
