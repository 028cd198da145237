#include "program/fight_loop.hpp"

#include <optional>

#include "console/columns.hpp"
#include "console/escaped_controls.hpp"
#include "dialogue/fight_questions.hpp"
#include "fight/name_key.hpp"
#include "listeners/fight_hit.hpp"
#include "listeners/fight_list_view.hpp"
#include "listeners/fight_state_view.hpp"
#include "listeners/fight_texts.hpp"
#include "platform/kept_copy.hpp"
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
    std::int32_t next = 0;
    Step step = strike(*struck);
    if (step == Step::on) step = afterHit(*struck, next);
    if (step == Step::on && next == 4) return Step::done;
    if (step == Step::on && next != 1) {
      step = next == 3 ? changeCombatant(notice) : next == 5 ? removeCombatant(notice) : startAnew(notice);
    }
    if (step == Step::lost) {
      notice = std::move(lostNotice_);  // the list says what was not done, and why
    } else if (step != Step::on) {
      return step;
    }
  }
}

// The step after a store's answer: on, or failed (in a read, which leaves nothing unsaved).
FightLoop::Step FightLoop::stored(StoreStatus status, bool reading) {
  failure_ = status;
  failedReading_ = reading && status != StoreStatus::ok;
  return status == StoreStatus::ok ? Step::on : Step::failed;
}

// The step after a store's answer about `c`, the combatant the screen named: where another
// terminal removed it or began a new fight since, nothing was done, and the list says so.
FightLoop::Step FightLoop::storedOn(const Combatant& c, StoreStatus status, std::string_view notDone, bool reading) {
  if (status != StoreStatus::gone) return stored(status, reading);
  lostNotice_ = noLongerInTheFight(c.name, notDone);
  return Step::lost;
}

// The step where the input ended: a clean end where nothing was under way.
FightLoop::Step FightLoop::endedWhile(std::string_view unsaved) {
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
    notice = std::string(nameRefusal(line));
    if (!notice.empty()) continue;
    line = normalName(line);  // kept in NFC, however it was typed
    if (const Step step = stored(store_.find(line, struck), true); step != Step::on) return step;
    if (struck) return Step::on;  // a name already in the fight, in whatever case
    Combatant made;
    made.name = line;
    if (!askDefender(dialogue_, made)) return endedWhile("den nya stridande sparades inte");
    bool existed = false;
    if (const Step step = stored(store_.add(made, existed)); step != Step::on) return step;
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
  if (number != 0) picked = list[std::size_t(number - 1)];
  return Step::on;
}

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
  notice = foldToColumns(c.name + " är ändrad.\n") + defenderLine(c);
  return storedOn(c, store_.change(c), "Ingen ändrades.");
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
  notice = foldToColumns(c.name + " är borttagen ur striden.\n");
  return storedOn(c, store_.remove(c.id), "Ingen togs bort.");
}

FightLoop::Step FightLoop::startAnew(std::string& notice) {
  std::vector<CombatantSummary> list;
  if (const Step step = combatants(list); step != Step::on) return step;
  if (list.empty()) {
    notice = "Striden har inga stridande än: den är redan ny.\n";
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
  const Step step = stored(store_.startAnew(kept));
  notice = kept.empty() ? "Striden har inga stridande än: den är redan ny.\n"
                        : foldToColumns("En ny strid börjar. Den förra är sparad som " +
                                          escapedControls(kept) + ".\n");
  return step;
}

// One hit on `c`, saved.
FightLoop::Step FightLoop::strike(Combatant& c) {
  // What the screen after the hit reads, read before it too: a damaged file is refused before
  // this hit is saved in it.
  RunningState before;
  if (const Step step = storedOn(c, store_.runningState(c.id, WoundsListed::ofTheLastHit, before), {}, true);
      step != Step::on) {
    return step;
  }
  console_.clearScreen();
  console_.out.text(foldToColumns("Träffen mot " + c.name + "\n") + defenderLine(c));
  NewHit saved;
  if (!strikeHit(dialogue_, chance_, random_, c, saved)) return endedWhile("träffen sparades inte");
  std::int64_t number = 0;
  console_.out.flush();  // the report is on the screen before the wait for the disk
  if (const Step step = storedOn(c, store_.save(saved, number), "Träffen sparades inte."); step != Step::on) {
    return step;
  }
  console_.out.text(hitSavedLines(number, saved));
  return Step::on;
}

// The state of `c` and what next (1 to 6; any other answer is another hit); an undo happens
// here, after a look at the hit it takes back and a yes.
FightLoop::Step FightLoop::afterHit(Combatant& c, std::int32_t& next) {
  for (;;) {
    RunningState state;
    if (const Step step = storedOn(c, store_.runningState(c.id, WoundsListed::ofEveryHit, state), {}, true);
        step != Step::on) {
      return step;
    }
    console_.out.text("\n" + stateView(c.name, state, WoundTextLimit{kMostWoundTextsAfterAHit, showsAll_}));
    if (!askWhatNext(dialogue_, c.name, next)) return endedWhile({});
    if (next != 2) return Step::on;
    std::optional<UndoneHit> last;
    constexpr std::string_view kNotUndone = "Ingenting ångrades.";
    if (const Step step = storedOn(c, store_.lastHit(c.id, last), kNotUndone, true); step != Step::on) return step;
    if (!last) {
      console_.clearScreen();
      console_.out.text(foldToColumns(c.name + " har inga träffar att ångra.\n"));
      continue;
    }
    bool confirmed = false;
    if (const Step step = confirm(hitLines("Ångra", c.name, *last, "?"), "Ja, ångra den", confirmed,
                                  "ingenting ångrades");
        step != Step::on) {
      return step;
    }
    std::optional<UndoneHit> undone;
    if (confirmed) {
      if (const Step step = storedOn(c, store_.undoLast(c.id, undone, last->hit), kNotUndone); step != Step::on) {
        return step;
      }
    }
    console_.clearScreen();
    if (undone) {
      console_.out.text(hitLines("Ångrad:", c.name, *undone, ""));
    } else if (confirmed) {  // another terminal struck meanwhile
      console_.out.text(foldToColumns("Träff " + std::to_string(last->hit) + " är inte längre den senaste mot " +
                                      c.name + ". Ingenting ångrades.\n"));
    } else {
      console_.out.text("Ingenting ångrades.\n");
    }
  }
}

}  // namespace skada
