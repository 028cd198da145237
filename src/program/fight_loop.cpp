#include "program/fight_loop.hpp"

#include <optional>

#include "console/columns.hpp"
#include "console/escaped_controls.hpp"
#include "dialogue/fight_questions.hpp"
#include "listeners/fight_list_view.hpp"
#include "listeners/fight_state_view.hpp"
#include "listeners/fight_texts.hpp"
#include "platform/kept_copy.hpp"
#include "session/fight_session.hpp"
#include "program/fight_strike.hpp"

namespace skada {

namespace {

constexpr std::string_view kListPrompt = "Vem träffas? Skriv numret eller ett nytt namn: ";

}  // namespace

FightLoop::Step FightLoop::run(std::string notice) {
  for (;;) {
    std::optional<Combatant> struck;
    if (const Step step = chooseCombatant(struck, notice); step != Step::on) return step;
    notice.clear();
    WhatNext next = WhatNext::anotherHit;
    Step step = strike(*struck);
    if (step == Step::on) step = afterHit(*struck, next);
    if (step == Step::on && next == WhatNext::end) return Step::done;
    if (step == Step::on && next == WhatNext::change) step = changeCombatant(notice);
    if (step == Step::on && next == WhatNext::remove) step = removeCombatant(notice);
    if (step == Step::on && next == WhatNext::newFight) step = startAnew(notice);
    if (step == Step::lost) {
      notice = std::move(lostNotice_);  // the list says what was not done, and why
    } else if (step != Step::on) {
      return step;
    }
  }
}

// The step after a use case's outcome: on, failed in the store (in a read, which leaves nothing
// unsaved), or lost where the combatant the screen named is no longer in the fight, the list
// then saying what was not done.
FightLoop::Step FightLoop::stepAfter(const Outcome& outcome, bool reading) {
  if (outcome.outcome == FightOutcome::gone) {
    lostNotice_ = outcome.words;
    return Step::lost;
  }
  if (outcome.outcome != FightOutcome::store) return Step::on;
  failure_ = outcome.store;
  failedReading_ = reading;
  return Step::failed;
}

// The step where the input ended: a clean end where nothing was under way.
FightLoop::Step FightLoop::endedWhile(std::string_view unsaved) {
  // Only the view is kept, so the text must outlive the loop object; the callers here pass string
  // literals.
  unsaved_ = unsaved;
  inputEnded_ = unsaved.empty();
  return unsaved.empty() ? Step::done : Step::ended;
}

FightLoop::Step FightLoop::chooseCombatant(std::optional<Combatant>& struck, std::string notice) {
  for (;;) {
    std::vector<CombatantSummary> list;
    if (const Step step = combatants(list); step != Step::on) return step;
    std::string line;
    const std::string screen = foldToColumns("Strid i " + escapedControls(path_) + "\n") + combatantTable(list) +
                               "\n0: Avsluta\n" + notice + std::string(kListPrompt);
    if (!askWhoIsStruck(dialogue_, screen, line)) {
      return endedWhile({});
    }
    if (const std::optional<std::size_t> number = listNumber(line)) {
      if (*number == 0) return Step::done;
      if (*number <= list.size()) {
        struck = list[*number - 1].combatant;
        return Step::on;
      }
    }
    std::string name;
    const Outcome named = fight_.named(line, name, struck);
    if (named.outcome == FightOutcome::refused) {
      notice = named.words;
      continue;
    }
    if (const Step step = stepAfter(named, true); step != Step::on) return step;
    if (struck) return Step::on;  // a name already in the fight, in whatever case
    Combatant made;
    made.name = name;
    if (!askDefender(dialogue_, made)) return endedWhile("den nya stridande sparades inte");
    bool existed = false;
    if (const Step step = stepAfter(fight_.add(made, existed)); step != Step::on) return step;
    struck = made;
    return Step::on;
  }
}

// The combatant the game master picks from the table of strength, toughness and armour under
// `title`; none for 0.
FightLoop::Step FightLoop::pick(std::string_view title, std::string_view question,
                                std::optional<CombatantSummary>& picked, std::string_view unsaved) {
  std::vector<CombatantSummary> list;
  if (const Step step = combatants(list); step != Step::on) return step;
  std::int64_t number = 0;
  if (!askPick(dialogue_, std::string(title) + defenderTable(list) + "\n", question, list.size(), number)) {
    return endedWhile(unsaved);
  }
  // The answer counts from 1 and has list.size() as its bound in askPick(). A 0 leaves `picked`
  // empty with the step still `on`, so callers must test both.
  if (number != 0) picked = list[std::size_t(number - 1)];
  return Step::on;
}

// A no is also `on`, with `confirmed` left false; only ended input gives another step.
FightLoop::Step FightLoop::confirm(const std::string& question, std::string_view yes, bool& confirmed,
                                   std::string_view unsaved) {
  return askConfirm(dialogue_, question, yes, confirmed) ? Step::on : endedWhile(unsaved);
}

FightLoop::Step FightLoop::changeCombatant(std::string& notice) {
  std::optional<CombatantSummary> picked;
  constexpr std::string_view kUnsaved = "ändringen sparades inte";
  if (const Step step = pick("Ändra en stridande\n", "Vem ändras? Nummer (0 = ingen): ", picked, kUnsaved);
      step != Step::on || !picked) {
    notice = "Ingen ändrades.\n";
    return step;
  }
  Combatant c = picked->combatant;
  if (!askDefenderAgain(dialogue_, c)) return endedWhile(kUnsaved);
  const Outcome changed = fight_.change(c);
  notice = changed.words;
  return stepAfter(changed);
}

FightLoop::Step FightLoop::removeCombatant(std::string& notice) {
  std::optional<CombatantSummary> picked;
  constexpr std::string_view kUnsaved = "ingen togs bort";
  notice = "Ingen togs bort.\n";
  if (const Step step = pick("Ta bort en stridande\n", "Vem tas bort? Nummer (0 = ingen): ", picked, kUnsaved);
      step != Step::on || !picked) {
    return step;
  }
  const Combatant& c = picked->combatant;
  const std::string hits = picked->hits == 0   ? std::string()
                           : picked->hits == 1 ? " med den enda träffen mot " + c.name
                                               : " med alla " + std::to_string(picked->hits) + " träffar mot " + c.name;
  bool confirmed = false;
  if (const Step step = confirm(foldToColumns("Ta bort " + c.name + " ur striden" + hits +
                                              "? Filen behåller inget av det.\n"),
                                "Ja, ta bort", confirmed, kUnsaved);
      step != Step::on || !confirmed) {
    return step;
  }
  const Outcome removed = fight_.remove(c);
  notice = removed.words;
  return stepAfter(removed);
}

FightLoop::Step FightLoop::startAnew(std::string& notice) {
  std::vector<CombatantSummary> list;
  if (const Step step = combatants(list); step != Step::on) return step;
  if (list.empty()) {
    notice = newFightLines({});
    return Step::on;
  }
  std::string kept = keptCopyPath(path_);
  const std::string shownKept = escapedControls(kept);
  bool confirmed = false;
  if (const Step step = confirm(foldToColumns("Börja en ny strid i " + escapedControls(path_) +
                                              "? Den här striden sparas då som " + shownKept +
                                              ", och skada --fight=" + shownKept + " --status visar den.\n"),
                                "Ja, börja en ny strid", confirmed, "ingen ny strid började");
      step != Step::on || !confirmed) {
    notice = "Striden fortsätter.\n";
    return step;
  }
  // The name asked about, or the next free one where another terminal's copy took it; none where
  // another terminal began a new fight meanwhile.
  const Outcome begun = fight_.startAnew(kept);
  notice = begun.words;
  return stepAfter(begun);
}

// One hit on `c`, saved.
FightLoop::Step FightLoop::strike(Combatant& c) {
  // What the screen after the hit reads, read before it too: a damaged file is refused before
  // this hit is saved in it.
  RunningState before;
  if (const Step step = stepAfter(fight_.state(c, WoundsListed::ofTheLastHit, before), true); step != Step::on) {
    return step;
  }
  console_.clearScreen();
  console_.out.text(foldToColumns("Träffen mot " + c.name + "\n") + defenderLine(c));
  NewHit saved;
  std::int64_t number = 0;
  const Outcome struck = strikeHit(dialogue_, fight_, dice_, random_, c, saved, number);
  if (struck.outcome == FightOutcome::ended) return endedWhile("träffen sparades inte");
  if (const Step step = stepAfter(struck); step != Step::on) return step;
  console_.out.text(struck.words);
  return Step::on;
}

// The state of `c` and what next (any answer but an undo leaves it); an undo happens here, after
// a look at the hit it takes back and a yes.
FightLoop::Step FightLoop::afterHit(Combatant& c, WhatNext& next) {
  for (;;) {
    RunningState state;
    if (const Step step = stepAfter(fight_.state(c, WoundsListed::ofEveryHit, state), true); step != Step::on) {
      return step;
    }
    console_.out.text("\n" + stateView(c.name, state, WoundTextLimit{kMostWoundTextsAfterAHit, showsAll_}));
    if (!askWhatNext(dialogue_, c.name, next)) return endedWhile({});
    if (next != WhatNext::undo) return Step::on;
    std::optional<UndoneHit> last;
    const Outcome question = fight_.lastHit(c, last);
    if (const Step step = stepAfter(question, true); step != Step::on) return step;
    if (question.outcome == FightOutcome::refused) {  // no hit to undo
      console_.clearScreen();
      console_.out.text(question.words);
      continue;
    }
    bool confirmed = false;
    if (const Step step = confirm(question.words, "Ja, ångra den", confirmed, "ingenting ångrades"); step != Step::on) {
      return step;
    }
    Outcome undone{.outcome = FightOutcome::done, .store = StoreStatus::ok, .words = "Ingenting ångrades.\n"};
    if (confirmed) {
      std::optional<UndoneHit> taken;
      undone = fight_.undo(c, last->hit, taken);
      if (const Step step = stepAfter(undone); step != Step::on) return step;
    }
    console_.clearScreen();
    console_.out.text(undone.words);  // the hit taken back, or that another terminal struck meanwhile
  }
}

}  // namespace skada
