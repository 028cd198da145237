#include "program/fight.hpp"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "console/columns.hpp"
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/hit_questions.hpp"
#include "dialogue/manual_dice.hpp"
#include "listeners/console_hit_report.hpp"
#include "listeners/fight_notes.hpp"
#include "listeners/json_hit_record.hpp"
#include "listeners/json_values.hpp"
#include "listeners/json_writer.hpp"
#include "program/fight_list_view.hpp"
#include "program/fight_state_view.hpp"
#include "program/fight_texts.hpp"
#include "program/number_argument.hpp"
#include "rules/drawn_chance.hpp"
#include "rules/random_source.hpp"
#include "rules/resolve_hit.hpp"
#include "store/fight_store.hpp"
#include "store/file_system.hpp"
#include "store/stored_text.hpp"

namespace skada {

namespace {

constexpr std::size_t kLongestRecord = std::size_t(1) << 20;
constexpr std::string_view kInputEnded = "skada: indata tog slut innan alla frågor var besvarade.\n";
constexpr std::string_view kListPrompt = "Vem träffas? Skriv numret eller ett nytt namn: ";

void say(ByteSink& sink, std::string_view text) { sink.write(text.data(), text.size()); }

struct FightOptions {
  std::string path;
  bool named = false;  // --fight=FILE
  std::optional<std::uint32_t> seed;
  bool manualDice = false;
  bool status = false;
  bool json = false;
  bool newFight = false;
  std::optional<std::string> undo;
};

int usage(ByteSink& err, std::string_view problem) {
  say(err, "skada: " + std::string(problem) + "\nSkriv 'skada --help' för hjälp.\n");
  return kExitUsage;
}

// The fight's file where none is named: the user's data folder.
std::string defaultPath() {
#ifdef _WIN32
  const char* appData = std::getenv("APPDATA");
  return std::string(appData != nullptr ? appData : ".") + "\\skada\\strid.sqlite";
#else
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/skada/strid.sqlite";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.local/share/skada/strid.sqlite";
#endif
}

// The command that shows the whole state of this fight.
std::string statusCommand(const FightOptions& options) {
  return options.named ? "skada --fight=" + options.path + " --status" : "skada --status";
}

// Where a fight is kept when a new one begins in its file: beside it, its name stamped with the
// date and time ("strid-20261224-210715.sqlite"), and a number after that where the name is
// taken (the copy never overwrites a file: SQLite refuses to).
std::string keptPath(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // Written out here rather than by strftime, whose locale machinery a static executable would
  // carry into every consultation's memory.
  const auto twoDigits = [](int value) { return std::string{char('0' + value / 10), char('0' + value % 10)}; };
  const std::string stamp = "-" + std::to_string(local.tm_year + 1900) + twoDigits(local.tm_mon + 1) +
                            twoDigits(local.tm_mday) + "-" + twoDigits(local.tm_hour) + twoDigits(local.tm_min) +
                            twoDigits(local.tm_sec);
  // The extension: from the last dot of the file's own name, not of a folder's or a leading one.
  const std::size_t name = path.find_last_of("/\\") + 1;  // 0 where there is no folder
  const std::size_t dot = path.rfind('.');
  const std::size_t cut = dot != std::string::npos && dot > name ? dot : path.size();
  const std::string extension = path.substr(cut);
  const std::string stem = path.substr(0, cut);
  for (int number = 1;; ++number) {
    const std::string kept = stem + stamp + (number == 1 ? "" : "-" + std::to_string(number)) + extension;
    const FileKind kind = kindOfFile(kept);  // a name that cannot be looked at is taken as free
    if (kind == FileKind::missing || kind == FileKind::unreadable || number == 1000) return kept;
  }
}

// The one message for each file it cannot use, and its exit status.
int cannotUse(ByteSink& err, const std::string& path, StoreStatus status) {
  switch (status) {
    case StoreStatus::notAFight:
      say(err, "skada: " + path + " är ingen strid från skada. Filen lämnas orörd.\n");
      return kExitNotAFight;
    case StoreStatus::newerVersion:
      say(err, "skada: " + path + " är sparad av en nyare version av skada. Filen lämnas orörd.\n");
      return kExitNewerFight;
    case StoreStatus::cannotWrite:
      say(err, "skada: " + path + " går inte att skriva till eller skapa. Filen lämnas orörd.\n");
      return kExitCannotWrite;
    case StoreStatus::damaged:
      say(err, "skada: " + path + " är skadad och kan inte läsas. Filen lämnas orörd.\n");
      return kExitDamagedFight;
    case StoreStatus::missing:
      say(err, "skada: " + path + " finns inte. Ingen strid är sparad där.\n");
      return kExitNoFight;
    case StoreStatus::failed:
    case StoreStatus::ok:
      break;
  }
  say(err, "skada: kunde inte spara i " + path +
               " (är disken full?). Det som sparades före detta finns kvar, det här sparades inte.\n");
  return kExitNotSaved;
}

// The same for a look, which saves nothing: a full disk or an I/O error is told as a failed read.
int cannotRead(ByteSink& err, const std::string& path, StoreStatus status) {
  if (status != StoreStatus::failed) return cannotUse(err, path, status);
  say(err, "skada: kunde inte läsa " + path + " (är disken full?). Filen lämnas orörd.\n");
  return kExitNotSaved;
}

// Whether `name` may name a combatant; otherwise the notice that says why.
std::string_view refusal(std::string_view name) {
  switch (nameFault(name)) {
    case TextFault::none: return {};
    case TextFault::empty: return "Skriv ett namn.\n";
    case TextFault::tooLong: return "Namnet är för långt: högst 64 byte.\n";
    case TextFault::controlCharacter: return "Namnet får inte innehålla styrtecken.\n";
    case TextFault::notUtf8: return "Namnet är inte giltig UTF-8.\n";
    case TextFault::onlyDigits: break;
  }
  return "Ett namn av bara siffror går inte: skriv ett nummer från listan eller ett namn.\n";
}

// Keeps at most a limit of bytes, and whether more came.
class CappedSink final : public ByteSink {
 public:
  void write(const char* bytes, std::size_t size) override {
    if (overflowed || text.size() + size > kLongestRecord) {
      overflowed = true;
      return;
    }
    text.append(bytes, size);
  }
  std::string text;
  bool overflowed = false;
};

// The loop of screens. Each step says whether the fight goes on, ends (the game master's answer,
// or the input's end where nothing was under way), stops at the input's end in the midst of
// something (`unsaved()` says what was lost), or failed in the store (`failure()`).
class FightLoop {
 public:
  enum class Step { on, done, ended, failed };

  FightLoop(Console& console, FightStore& store, Chance& chance, RandomSource* random, const std::string& path,
            std::string showsAll)
      : console_(console),
        dialogue_(console),
        store_(store),
        chance_(chance),
        random_(random),
        path_(path),
        showsAll_(std::move(showsAll)) {}

  Step run(std::string notice) {
    for (;;) {
      std::optional<Combatant> struck;
      if (const Step step = chooseCombatant(struck, notice); step != Step::on) return step;
      notice.clear();
      for (;;) {
        if (const Step step = strike(*struck); step != Step::on) return step;
        std::int32_t next = 0;
        if (const Step step = afterHit(*struck, next); step != Step::on) return step;
        if (next == 4) return Step::done;
        if (next == 1) break;
        const Step step = next == 3 ? changeCombatant(notice) : next == 5 ? removeCombatant(notice) : startAnew(notice);
        if (step != Step::on) return step;
        break;
      }
    }
  }

  StoreStatus failure() const { return failure_; }
  // Whether the store failure was of a read, which saves nothing and so leaves nothing unsaved.
  bool failedReading() const { return failedReading_; }
  std::string_view unsaved() const { return unsaved_; }
  // Whether the input ended at a question where nothing was under way.
  bool inputEnded() const { return inputEnded_; }

 private:
  // The step after a store's answer: on, or failed (in a read, which leaves nothing unsaved).
  Step stored(StoreStatus status, bool reading = false) {
    failure_ = status;
    failedReading_ = reading && status != StoreStatus::ok;
    return status == StoreStatus::ok ? Step::on : Step::failed;
  }
  // The step where the input ended: a clean end where nothing was under way.
  Step endedWhile(std::string_view unsaved) {
    unsaved_ = unsaved;
    inputEnded_ = unsaved.empty();
    return unsaved.empty() ? Step::done : Step::ended;
  }

  Step combatants(std::vector<CombatantSummary>& list) { return stored(store_.combatants(list), true); }

  Step chooseCombatant(std::optional<Combatant>& struck, std::string notice) {
    for (;;) {
      std::vector<CombatantSummary> list;
      if (const Step step = combatants(list); step != Step::on) return step;
      console_.clearScreen();
      console_.out.text(foldToColumns("Strid i " + path_ + "\n") + combatantTable(list) + "\n0: Avsluta\n" + notice +
                        std::string(kListPrompt));
      console_.out.flush();
      std::string line;
      if (!console_.in.readLine(line)) return endedWhile({});
      std::size_t number = 0;
      const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
      if (error == std::errc() && end == line.data() + line.size() && !line.empty()) {
        if (number == 0) return Step::done;
        if (number <= list.size()) {
          struck = list[number - 1].combatant;
          return Step::on;
        }
      }
      notice = std::string(refusal(line));
      if (!notice.empty()) continue;
      if (const Step step = stored(store_.find(line, struck), true); step != Step::on) return step;
      if (struck) return Step::on;  // a name already in the fight, in whatever case
      Combatant made;
      made.name = line;
      if (!askDefender(made)) return endedWhile("den nya stridande sparades inte");
      bool existed = false;
      if (const Step step = stored(store_.add(made, existed)); step != Step::on) return step;
      struck = made;
      return Step::on;
    }
  }

  // Strength, toughness and, if the game master wants, the armour of each body area.
  bool askDefender(Combatant& c) {
    console_.clearScreen();
    console_.out.text(foldToColumns("Stridande: " + c.name + "\n"));
    if (!dialogue_.ask({"Styrka: "}, c.strength) || !dialogue_.ask({"Tålighet: "}, c.toughness)) return false;
    std::int32_t armour = 0;
    if (!dialogue_.ask({"Spara rustningens absorbering per kroppsdel?\n", "1: Ja\n", "2: Nej\n"}, armour)) {
      return false;
    }
    c.absorption = {};
    if (armour != 1) return true;
    for (BodyArea area = body::kFirst; area <= body::kLast; ++area) {
      std::int64_t absorption = 0;
      const std::string prompt =
          "Absorbering på " + std::string(bodyAreaName(area)) + " (-1 = inget sparat, frågas vid träff): ";
      if (!dialogue_.askBetween(prompt, -1, INT32_MAX, absorption)) return false;
      if (absorption >= 0) c.absorption[std::size_t(area - 1)] = std::int32_t(absorption);
    }
    return true;
  }

  // Each value shown as it is now, and kept on an empty line.
  bool askDefenderAgain(Combatant& c) {
    console_.clearScreen();
    console_.out.text(foldToColumns("Ändra " + c.name + ". En tom rad behåller värdet.\n"));
    std::int64_t strength = c.strength;
    std::int64_t toughness = c.toughness;
    if (!dialogue_.askKeeping("Styrka (nu " + std::to_string(c.strength) + "): ", INT32_MIN, INT32_MAX, strength) ||
        !dialogue_.askKeeping("Tålighet (nu " + std::to_string(c.toughness) + "): ", INT32_MIN, INT32_MAX,
                              toughness)) {
      return false;
    }
    c.strength = std::int32_t(strength);
    c.toughness = std::int32_t(toughness);
    for (BodyArea area = body::kFirst; area <= body::kLast; ++area) {
      auto& stored = c.absorption[std::size_t(area - 1)];
      std::int64_t absorption = stored ? *stored : -1;
      const std::string prompt = "Absorbering på " + std::string(bodyAreaName(area)) + " (nu " +
                                 (stored ? std::to_string(*stored) : std::string("inget")) + ", -1 = inget sparat): ";
      if (!dialogue_.askKeeping(prompt, -1, INT32_MAX, absorption)) return false;
      stored = absorption >= 0 ? std::optional(std::int32_t(absorption)) : std::nullopt;
    }
    return true;
  }

  // The combatant the game master picks from the table of strength, toughness and armour under
  // `title`; none for 0.
  Step pick(std::string_view title, std::string_view question, std::optional<CombatantSummary>& picked,
            std::string_view unsaved) {
    std::vector<CombatantSummary> list;
    if (const Step step = combatants(list); step != Step::on) return step;
    console_.clearScreen();
    console_.out.text(std::string(title) + defenderTable(list) + "\n");
    std::int64_t number = 0;
    if (!dialogue_.askBetween(question, 0, std::int64_t(list.size()), number)) return endedWhile(unsaved);
    if (number != 0) picked = list[std::size_t(number - 1)];
    return Step::on;
  }

  // A yes (1) or no (anything else) to what `question` says.
  Step confirm(const std::string& question, std::string_view yes, bool& confirmed, std::string_view unsaved) {
    console_.clearScreen();
    std::int32_t answer = 0;
    if (!dialogue_.ask({question, "1: ", yes, "\n2: Nej\n"}, answer)) return endedWhile(unsaved);
    confirmed = answer == 1;
    return Step::on;
  }

  Step changeCombatant(std::string& notice) {
    std::optional<CombatantSummary> picked;
    constexpr std::string_view kUnsaved = "ändringen sparades inte";
    if (const Step step = pick("Ändra en stridande\n", "Vem ändras? Nummer (0 = ingen): ", picked, kUnsaved);
        step != Step::on || !picked) {
      notice = "Ingen ändrades.\n";
      return step;
    }
    Combatant c = picked->combatant;
    if (!askDefenderAgain(c)) return endedWhile(kUnsaved);
    notice = foldToColumns(c.name + " är ändrad.\n") + defenderLine(c);
    return stored(store_.change(c));
  }

  Step removeCombatant(std::string& notice) {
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
    return stored(store_.remove(c.id));
  }

  Step startAnew(std::string& notice) {
    std::vector<CombatantSummary> list;
    if (const Step step = combatants(list); step != Step::on) return step;
    if (list.empty()) {
      notice = "Striden har inga stridande än: den är redan ny.\n";
      return Step::on;
    }
    const std::string kept = keptPath(path_);
    bool confirmed = false;
    if (const Step step = confirm(foldToColumns("Börja en ny strid i " + path_ + "? Den här striden sparas då som " +
                                                kept + ", och skada --fight=" + kept + " --status visar den.\n"),
                                  "Ja, börja en ny strid", confirmed, "ingen ny strid började");
        step != Step::on || !confirmed) {
      notice = "Striden fortsätter.\n";
      return step;
    }
    notice = foldToColumns("En ny strid börjar. Den förra är sparad som " + kept + ".\n");
    return stored(store_.startAnew(kept));
  }

  // One hit on `c`, saved.
  Step strike(Combatant& c) {
    // What the screen after the hit reads, read before it too: a damaged file is refused before
    // this hit is saved in it.
    RunningState before;
    if (const Step step = stored(store_.runningState(c.id, WoundsListed::ofTheLastHit, before), true);
        step != Step::on) {
      return step;
    }
    console_.clearScreen();
    console_.out.text(foldToColumns("Träffen mot " + c.name + "\n") + defenderLine(c));
    KnownDefender known{.strength = c.strength, .toughness = c.toughness, .absorption = c.absorption};
    const std::optional<std::uint32_t> seed = random_ != nullptr ? std::optional(random_->state()) : std::nullopt;
    ConsultedHit hit;
    constexpr std::string_view kUnsaved = "träffen sparades inte";
    if (!askAndDrawHit(dialogue_, chance_, hit, known)) return endedWhile(kUnsaved);
    const HitRecordHead head{
        .answers = &hit.answers, .location = hit.location, .damageDiceSum = hit.damageDiceSum, .seed = seed};
    CappedSink recordText;
    FightNotes notes;
    HitEnd end = HitEnd::done;
    {
      const auto recordOut = std::make_unique<Output>(recordText);
      JsonHitRecord record(*recordOut, head);
      ConsoleHitReport report(console_.out);
      BothReports kept(record, notes);
      BothReports all(report, kept);
      end = resolveStruckHit(chance_, all, hit.answers, hit.location.subArea, hit.totalDamage);
    }
    if (end == HitEnd::stopped) return endedWhile(kUnsaved);
    NewHit saved{.combatant = c.id,
                 .seed = seed,
                 .subArea = notes.hit().subArea,
                 .totalDamage = notes.hit().totalDamage,
                 .reducedDamage = notes.hit().reducedDamage,
                 .tally = notes.tally(),
                 .knockbackKind = int(notes.knockback().kind),
                 .knockbackMetres = notes.knockback().metres,
                 .record = std::move(recordText.text),
                 .abridged = recordText.overflowed,
                 .bones = notes.bones(),
                 .severed = notes.severed(),
                 .wounds = notes.wounds()};
    if (saved.abridged) {
      StringSink abridged;
      {
        const auto out = std::make_unique<Output>(abridged);
        notes.writeAbridged(*out, head);
      }
      saved.record = std::move(abridged.text);
    }
    std::int64_t number = 0;
    console_.out.flush();  // the report is on the screen before the wait for the disk
    if (const Step step = stored(store_.save(saved, number)); step != Step::on) return step;
    console_.out.text("\nTräffen är sparad som träff " + std::to_string(number) + ".\n");
    // A blow weaker than the armour: its report's tally is below zero, and the state takes none of it.
    const WoundTally added = addedToState(saved.tally);
    if (added.trauma == 0 && added.pain == 0 && added.bleedRate == 0 &&
        (saved.tally.trauma < 0 || saved.tally.pain < 0 || saved.tally.bleedRate < 0)) {
      console_.out.text("Rustningen tog hela slaget: inget lades till.\n");
    }
    if (saved.abridged) {
      console_.out.text("Posten blev över 1 MiB och sparades med sårslagen räknade per rad i stället för uppräknade.\n");
    }
    return Step::on;
  }

  // The state of `c` and what next (1 to 6; any other answer is another hit); an undo happens
  // here, after a look at the hit it takes back and a yes.
  Step afterHit(Combatant& c, std::int32_t& next) {
    for (;;) {
      RunningState state;
      if (const Step step = stored(store_.runningState(c.id, WoundsListed::ofEveryHit, state), true);
          step != Step::on) {
        return step;
      }
      console_.out.text("\n" + stateView(c.name, state, WoundTextLimit{kMostWoundTextsAfterAHit, showsAll_}));
      if (!dialogue_.ask({whatNextMenu(c.name)}, next)) return endedWhile({});
      if (next != 2) {
        if (next < 1 || next > 6) next = 1;
        return Step::on;
      }
      std::optional<UndoneHit> last;
      if (const Step step = stored(store_.lastHit(c.id, last), true); step != Step::on) return step;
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
        if (const Step step = stored(store_.undoLast(c.id, undone, last->hit)); step != Step::on) return step;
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

  Console& console_;
  Dialogue dialogue_;
  FightStore& store_;
  Chance& chance_;
  RandomSource* random_;
  const std::string& path_;
  std::string showsAll_;
  StoreStatus failure_ = StoreStatus::ok;
  bool failedReading_ = false;
  std::string_view unsaved_;
  bool inputEnded_ = false;
};

// [{"hit":N,...},...]: what the hits left, each an object that begins with its hit's number and
// goes on with what `rest` writes.
template <typename Item, typename Rest>
void hitList(JsonWriter& json, const std::vector<Item>& items, Rest rest) {
  json.beginArray();
  for (const Item& item : items) {
    json.beginObject().key("hit").whole(item.hit);
    rest(item);
    json.end();
  }
  json.end();
}

void stateJson(JsonWriter& json, const std::string& name, const RunningState& state) {
  json.beginObject();
  json.key("name").text(name);
  json.key("hits").whole(state.hits);
  json.key("trauma").whole(state.tally.trauma);
  json.key("pain").whole(state.tally.pain);
  json.key("bleedRate").whole(state.tally.bleedRate);
  json.key("brokenBones");
  hitList(json, state.bones, [&](const BrokenBone& bone) {
    json.key("subArea");
    json::subArea(json, bone.subArea);
    json.key("bone").text(bone.bone);
  });
  json.key("severed");
  hitList(json, state.severed, [&](const SeveredPart& part) {
    json.key("subArea");
    json::subArea(json, part.subArea);
  });
  json.key("wounds");
  hitList(json, state.wounds, [&](const WoundLine& wound) {
    json.key("text").text(wound.text);
    json.key("count").whole(wound.count);
  });
  json.key("lastKnockback");
  if (!state.lastKnockback || state.lastKnockback->kind == 0) {
    json.null().end();
    return;
  }
  json.beginObject();
  json.key("kind").text(state.lastKnockback->kind == 1 ? "thrown" : "pushed");
  json.key("metres").whole(state.lastKnockback->metres);
  json.key("hit").whole(state.lastKnockback->hit);
  json.end().end();
}

int showStatus(const FightOptions& options, ProgramStreams streams) {
  std::unique_ptr<FightStore> store;
  if (const StoreStatus status = FightStore::openToRead(options.path, store); status != StoreStatus::ok) {
    return cannotRead(streams.err, options.path, status);
  }
  std::vector<CombatantSummary> list;
  if (const StoreStatus status = store->combatants(list); status != StoreStatus::ok) {
    return cannotRead(streams.err, options.path, status);
  }
  const auto out = std::make_unique<Output>(streams.out);
  JsonWriter json(*out);
  if (options.json) {
    json.beginObject().key("record").text("fight");
    json.key("version").whole(1);
    json.key("combatants").beginArray();
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    RunningState state;
    if (const StoreStatus status =
            store->runningState(list[i].combatant.id, WoundsListed::ofEveryHit, state);
        status != StoreStatus::ok) {
      return cannotRead(streams.err, options.path, status);
    }
    if (options.json) {
      stateJson(json, list[i].combatant.name, state);
    } else {
      out->text(stateView(list[i].combatant.name, state));
    }
  }
  if (options.json) {
    json.end().end();
    out->text("\n");
  } else if (list.empty()) out->text("Inga stridande än.\n");
  return kExitDone;
}

int undoNamed(const FightOptions& options, ProgramStreams streams, FightStore& store) {
  std::optional<Combatant> found;
  std::optional<UndoneHit> undone;
  StoreStatus status = store.find(*options.undo, found);
  if (status == StoreStatus::ok && found) status = store.undoLast(found->id, undone);
  if (status != StoreStatus::ok) return cannotUse(streams.err, options.path, status);
  if (!found) {
    say(streams.err, "skada: ingen stridande heter " + *options.undo + ".\n");
    return kExitNothingToUndo;
  }
  if (!undone) {
    say(streams.err, "skada: " + found->name + " har inga träffar att ångra.\n");
    return kExitNothingToUndo;
  }
  say(streams.out, hitLines("Ångrad:", found->name, *undone, ""));
  return kExitDone;
}

}  // namespace

int runFight(std::span<const std::string_view> arguments, ProgramStreams streams, std::uint32_t clockSeed) {
  FightOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    auto value = [&](std::string_view name, std::string_view& into) {
      if (argument == name) {
        if (i + 1 == arguments.size()) return false;
        into = arguments[++i];
      } else {
        into = argument.substr(name.size() + 1);
      }
      return true;
    };
    std::string_view given;
    if (argument == "--fight") continue;
    if (argument.starts_with("--fight=")) {
      options.path = std::string(argument.substr(8));
      options.named = true;
      if (options.path.empty()) return usage(streams.err, "--fight= behöver ett filnamn.");
    } else if (argument == "--seed" || argument.starts_with("--seed=")) {
      std::optional<std::uint32_t> seed;
      if (value("--seed", given)) seed = parseNumberArgument(given);
      if (!seed || options.seed) {
        return usage(streams.err, "--seed vill ha ett heltal från 0 till 4294967295, en gång.");
      }
      options.seed = seed;
    } else if (argument == "--undo" || argument.starts_with("--undo=")) {
      if (!value("--undo", given)) return usage(streams.err, "--undo behöver ett namn.");
      options.undo = std::string(given);
    } else if (argument == "--status") {
      options.status = true;
    } else if (argument == "--new-fight") {
      options.newFight = true;
    } else if (argument == "--json") {
      options.json = true;
    } else if (argument == "--manual-dice") {
      options.manualDice = true;
    } else {
      return usage(streams.err, "kan inte kombineras med en strid: " + std::string(argument));
    }
  }
  if (options.manualDice && options.seed) return usage(streams.err, "--manual-dice kan inte kombineras med --seed.");
  if (options.json && !options.status) return usage(streams.err, "--json med --fight går bara med --status.");
  if (options.status && options.undo) return usage(streams.err, "--status och --undo går inte tillsammans.");
  if (options.newFight && (options.status || options.undo)) {
    return usage(streams.err, "--new-fight går inte med --status eller --undo.");
  }
  if (!options.named) {
    options.path = defaultPath();
    // The data folder is the program's to make, for a hit (a named file's folder is not).
    if (!options.status && !options.undo) {
      makeFolders(parentFolder(options.path));
    }
  }
  if (options.status) return showStatus(options, streams);
  if (options.undo) {  // only a fight there is: an undo neither creates a file nor writes into an empty one
    std::unique_ptr<FightStore> store;
    const StoreStatus status = FightStore::openExisting(options.path, store);
    return status == StoreStatus::ok ? undoNamed(options, streams, *store)
                                     : cannotUse(streams.err, options.path, status);
  }

  const std::string folder = parentFolder(options.path);
  if (!folder.empty() && kindOfFile(folder) != FileKind::folder) {
    say(streams.err, "skada: mappen för " + options.path + " finns inte.\n");
    return kExitCannotWrite;
  }
  std::unique_ptr<FightStore> store;
  if (const StoreStatus status = FightStore::open(options.path, store); status != StoreStatus::ok) {
    return cannotUse(streams.err, options.path, status);
  }

  Input in(streams.in);
  Output out(streams.out);
  Console console{in, out, streams.clearSequence};
  RandomSource random;
  random.seedRandom(options.seed.value_or(clockSeed));
  DrawnChance drawn(random);
  ManualChance manual(console);
  Chance& chance = options.manualDice ? static_cast<Chance&>(manual) : drawn;
  // A new fight from the command line: the one in the file kept beside it, as from the loop.
  std::string notice;
  if (options.newFight) {
    std::vector<CombatantSummary> list;
    StoreStatus status = store->combatants(list);
    const std::string kept = keptPath(options.path);
    if (status == StoreStatus::ok && !list.empty()) status = store->startAnew(kept);
    if (status != StoreStatus::ok) return cannotUse(streams.err, options.path, status);
    notice = list.empty() ? "Striden har inga stridande än: den är redan ny.\n"
                          : foldToColumns("En ny strid börjar. Den förra är sparad som " + kept + ".\n");
  }
  FightLoop loop(console, *store, chance, options.manualDice ? nullptr : &random, options.path,
                 statusCommand(options));
  const FightLoop::Step end = loop.run(std::move(notice));
  if (end == FightLoop::Step::failed) {
    if (!out.endsLine()) out.text("\n");
    out.flush();
    return loop.failedReading() ? cannotRead(streams.err, options.path, loop.failure())
                                : cannotUse(streams.err, options.path, loop.failure());
  }
  // A prompt left on the screen at the end of input would run into what follows.
  if (loop.inputEnded() || end == FightLoop::Step::ended) {
    if (!out.endsLine()) out.text("\n");
  }
  if (end == FightLoop::Step::ended) {
    out.flush();
    say(streams.err, kInputEnded);
    say(streams.err, "skada: " + std::string(loop.unsaved()) + "; allt som sparades före finns kvar i " + options.path +
                         ".\n");
    return kExitInputEnded;
  }
  out.text(foldToColumns("Striden är sparad i " + options.path + ".\n"));
  return kExitDone;
}

}  // namespace skada
