#include "program/fight.hpp"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "console/console.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/hit_questions.hpp"
#include "dialogue/manual_dice.hpp"
#include "listeners/console_hit_report.hpp"
#include "listeners/fight_notes.hpp"
#include "listeners/json_hit_record.hpp"
#include "listeners/json_values.hpp"
#include "program/number_argument.hpp"
#include "rules/drawn_chance.hpp"
#include "rules/random_source.hpp"
#include "rules/resolve_hit.hpp"
#include "store/fight_store.hpp"
#include "store/stored_text.hpp"

namespace skada {

namespace {

constexpr std::size_t kLongestRecord = std::size_t(1) << 20;
constexpr std::string_view kInputEnded = "skada: indata tog slut innan alla frågor var besvarade.\n";

void say(ByteSink& sink, std::string_view text) { sink.write(text.data(), text.size()); }

struct FightOptions {
  std::string path;
  bool named = false;  // --fight=FILE
  std::optional<std::uint32_t> seed;
  bool manualDice = false;
  bool status = false;
  bool json = false;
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

std::string tallyLine(const WoundTally& tally) {
  StringSink sink;
  {
    const auto out = std::make_unique<Output>(sink);
    out->text("Trauma: ");
    out->number(tally.trauma);
    out->text("  Smärta: ");
    out->number(tally.pain);
    out->text("  Blödningstakt: ");
    out->number(tally.bleedRate);
  }
  return sink.text;
}

// What an undo took back, in the loop and from the command line alike.
std::string undoneLine(const std::string& name, const UndoneHit& undone) {
  return "Ångrad: träff " + std::to_string(undone.hit) + " mot " + name + ", " +
         std::string(subAreaName(undone.subArea)) + ", total skada " + std::to_string(undone.totalDamage) + ", " +
         tallyLine(undone.tally) + "\n";
}

std::string knockbackText(int kind, std::int64_t metres) {
  if (kind == 1) return "flyger bak " + std::to_string(metres) + "m";
  if (kind == 2) return "knuffas tillbaka " + std::to_string(metres) + "m";
  return "ingen knuff";
}

// The running state of one combatant. --status lists every wound text; the screen after a hit
// those of the last hit, and how many came before, so a long fight keeps a screen of its own size.
void showState(Output& out, const std::string& name, const RunningState& state) {
  out.text(name + ": " + std::to_string(state.hits) + (state.hits == 1 ? " träff\n" : " träffar\n"));
  out.text("  " + tallyLine(state.tally) + "\n");
  for (const BrokenBone& bone : state.bones) {
    out.text("  Brutet ben: " + bone.bone + " (" + std::string(subAreaName(bone.subArea)) + ", träff " +
             std::to_string(bone.hit) + ")\n");
  }
  for (const SeveredPart& part : state.severed) {
    out.text("  Avhuggen: " + std::string(subAreaName(part.subArea)) + " (träff " + std::to_string(part.hit) + ")\n");
  }
  for (const WoundLine& wound : state.wounds) {
    out.text("  Träff " + std::to_string(wound.hit) + ": " + wound.text);
    out.text(wound.count > 1 ? " (" + std::to_string(wound.count) + " gånger)\n" : std::string("\n"));
  }
  if (state.woundsNotListed != 0) {
    out.text("  (och " + std::to_string(state.woundsNotListed) + " sårtexter från tidigare träffar, som --status visar)\n");
  }
  if (state.lastKnockback) {
    out.text("  Senaste knuff: " + knockbackText(state.lastKnockback->kind, state.lastKnockback->metres) +
             " (träff " + std::to_string(state.lastKnockback->hit) + ")\n");
  }
}

void showList(Output& out, const std::vector<CombatantSummary>& list) {
  if (list.empty()) out.text("Inga stridande än.\n");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const CombatantSummary& c = list[i];
    out.text(std::to_string(i + 1) + ": " + c.combatant.name + "  träffar: " + std::to_string(c.hits) + "  " +
             tallyLine(c.tally) + "  brutna ben: " + std::to_string(c.brokenBones) +
             "  avhuggna delar: " + std::to_string(c.severedParts) + "\n");
  }
}

class FightLoop {
 public:
  FightLoop(Console& console, FightStore& store, Chance& chance, RandomSource* random, const std::string& path)
      : console_(console), dialogue_(console), store_(store), chance_(chance), random_(random), path_(path) {}

  // Whether the store failure was of a read, which saves nothing and so leaves nothing unsaved.
  bool failedReading() const { return failedReading_; }

  // kExitDone when the game master ends it; kExitInputEnded; or a store failure as its status.
  int run(StoreStatus& storeFailure) {
    for (;;) {
      std::optional<Combatant> struck;
      if (!chooseCombatant(struck, storeFailure)) return storeFailure != StoreStatus::ok ? -1 : kExitInputEnded;
      for (;;) {
        std::optional<int> next = strike(*struck, storeFailure);
        if (storeFailure != StoreStatus::ok) return -1;
        if (!next) return kExitInputEnded;
        if (*next == 4) return kExitDone;
        if (*next == 1) break;
        if (*next == 3) {
          if (!changeCombatant(storeFailure)) return storeFailure != StoreStatus::ok ? -1 : kExitInputEnded;
          break;
        }
      }
    }
  }

 private:
  StoreStatus read(StoreStatus status) {
    failedReading_ = status != StoreStatus::ok;
    return status;
  }

  bool chooseCombatant(std::optional<Combatant>& struck, StoreStatus& failure) {
    for (;;) {
      std::vector<CombatantSummary> list;
      if ((failure = read(store_.combatants(list))) != StoreStatus::ok) return false;
      console_.clearScreen();
      console_.out.text("Strid i " + path_ + "\n");
      showList(console_.out, list);
      console_.out.text("Vem träffas? Skriv numret eller ett nytt namn: ");
      console_.out.flush();
      std::string line;
      if (!console_.in.readLine(line)) return false;
      std::size_t number = 0;
      const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
      if (error == std::errc() && end == line.data() + line.size() && !line.empty()) {
        if (number >= 1 && number <= list.size()) {
          struck = list[number - 1].combatant;
          return true;
        }
      }
      const std::string_view notice = refusal(line);
      if (!notice.empty()) {
        console_.out.text(notice);
        continue;
      }
      if ((failure = read(store_.find(line, struck))) != StoreStatus::ok) return false;
      if (struck) return true;  // a name already in the fight
      Combatant made;
      made.name = line;
      if (!askDefender(made)) return false;
      bool existed = false;
      if ((failure = store_.add(made, existed)) != StoreStatus::ok) return false;
      struck = made;
      return true;
    }
  }

  // Strength, toughness and, if the game master wants, the armour of each body area.
  bool askDefender(Combatant& c) {
    console_.clearScreen();
    console_.out.text("Stridande: " + c.name + "\n");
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

  bool changeCombatant(StoreStatus& failure) {
    std::vector<CombatantSummary> list;
    if ((failure = read(store_.combatants(list))) != StoreStatus::ok) return false;
    console_.clearScreen();
    showList(console_.out, list);
    std::int64_t number = 0;
    if (!dialogue_.askBetween("Vem ändras? Nummer: ", 1, std::int64_t(list.size()), number)) return false;
    Combatant c = list[std::size_t(number - 1)].combatant;
    if (!askDefender(c)) return false;
    failure = store_.change(c);
    return failure == StoreStatus::ok;
  }

  // One hit on `c`, saved, and the answer to what next (1 to 4); none when the input ended.
  std::optional<int> strike(Combatant& c, StoreStatus& failure) {
    // What the screen after the hit reads, read before it too: a damaged file is refused before
    // this hit is saved in it.
    RunningState before;
    if ((failure = read(store_.runningState(c.id, WoundsListed::ofTheLastHit, before))) !=
        StoreStatus::ok) {
      return std::nullopt;
    }
    console_.clearScreen();
    console_.out.text("Träffen mot " + c.name + "\n");
    KnownDefender known{.strength = c.strength, .toughness = c.toughness, .absorption = c.absorption};
    const std::optional<std::uint32_t> seed = random_ != nullptr ? std::optional(random_->state()) : std::nullopt;
    ConsultedHit hit;
    if (!askAndDrawHit(dialogue_, chance_, hit, known)) return std::nullopt;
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
    if (end == HitEnd::stopped) return std::nullopt;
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
    if ((failure = store_.save(saved, number)) != StoreStatus::ok) return std::nullopt;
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
    return afterHit(c, failure);
  }

  std::optional<int> afterHit(Combatant& c, StoreStatus& failure) {
    for (;;) {
      RunningState state;
      if ((failure = read(store_.runningState(c.id, WoundsListed::ofTheLastHit, state))) !=
          StoreStatus::ok) {
        return std::nullopt;
      }
      console_.out.text("\n");
      showState(console_.out, c.name, state);
      std::int32_t next = 0;
      if (!dialogue_.ask({"\nVad nu?\n", "1: En träff till\n", "2: Ångra den senaste träffen mot ", c.name, "\n",
                          "3: Ändra en stridande\n", "4: Avsluta\n"},
                         next)) {
        return std::nullopt;
      }
      if (next != 2) return next >= 1 && next <= 4 ? next : 1;
      std::optional<UndoneHit> undone;
      if ((failure = store_.undoLast(c.id, undone)) != StoreStatus::ok) return std::nullopt;
      console_.clearScreen();
      if (!undone) {
        console_.out.text(c.name + " har inga träffar att ångra.\n");
      } else {
        console_.out.text(undoneLine(c.name, *undone));
      }
    }
  }

  Console& console_;
  Dialogue dialogue_;
  FightStore& store_;
  Chance& chance_;
  RandomSource* random_;
  const std::string& path_;
  bool failedReading_ = false;
};

// [{"hit":N,...},...]: what the hits left, each an object that begins with its hit's number and
// goes on with what `rest` writes.
template <typename Item, typename Rest>
void hitList(Output& out, const std::vector<Item>& items, Rest rest) {
  out.text("[");
  for (std::size_t i = 0; i < items.size(); ++i) {
    out.text(i == 0 ? "{\"hit\":" : ",{\"hit\":");
    json::whole(out, items[i].hit);
    rest(items[i]);
    out.text("}");
  }
  out.text("]");
}

void stateJson(Output& out, const std::string& name, const RunningState& state) {
  out.text("{\"name\":");
  json::string(out, name);
  out.text(",\"hits\":");
  json::whole(out, state.hits);
  out.text(",\"trauma\":");
  json::whole(out, state.tally.trauma);
  out.text(",\"pain\":");
  json::whole(out, state.tally.pain);
  out.text(",\"bleedRate\":");
  json::whole(out, state.tally.bleedRate);
  out.text(",\"brokenBones\":");
  hitList(out, state.bones, [&](const BrokenBone& bone) {
    out.text(",\"subArea\":");
    json::subArea(out, bone.subArea);
    out.text(",\"bone\":");
    json::string(out, bone.bone);
  });
  out.text(",\"severed\":");
  hitList(out, state.severed, [&](const SeveredPart& part) {
    out.text(",\"subArea\":");
    json::subArea(out, part.subArea);
  });
  out.text(",\"wounds\":");
  hitList(out, state.wounds, [&](const WoundLine& wound) {
    out.text(",\"text\":");
    json::string(out, wound.text);
    out.text(",\"count\":");
    json::whole(out, wound.count);
  });
  out.text(",\"lastKnockback\":");
  if (!state.lastKnockback || state.lastKnockback->kind == 0) {
    out.text("null}");
    return;
  }
  out.text(state.lastKnockback->kind == 1 ? "{\"kind\":\"thrown\",\"metres\":" : "{\"kind\":\"pushed\",\"metres\":");
  json::whole(out, state.lastKnockback->metres);
  out.text(",\"hit\":");
  json::whole(out, state.lastKnockback->hit);
  out.text("}}");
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
  if (options.json) out->text("{\"record\":\"fight\",\"version\":1,\"combatants\":[");
  for (std::size_t i = 0; i < list.size(); ++i) {
    RunningState state;
    if (const StoreStatus status =
            store->runningState(list[i].combatant.id, WoundsListed::ofEveryHit, state);
        status != StoreStatus::ok) {
      return cannotRead(streams.err, options.path, status);
    }
    if (options.json) {
      if (i != 0) out->text(",");
      stateJson(*out, list[i].combatant.name, state);
    } else {
      showState(*out, list[i].combatant.name, state);
    }
  }
  if (options.json) out->text("]}\n");
  else if (list.empty()) out->text("Inga stridande än.\n");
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
    say(streams.err, "skada: " + *options.undo + " har inga träffar att ångra.\n");
    return kExitNothingToUndo;
  }
  say(streams.out, undoneLine(*options.undo, *undone));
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
    } else if (argument == "--json") {
      options.json = true;
    } else if (argument == "--manual-dice") {
      options.manualDice = true;
    } else {
      return usage(streams.err, "kan inte kombineras med --fight: " + std::string(argument));
    }
  }
  if (options.manualDice && options.seed) return usage(streams.err, "--manual-dice kan inte kombineras med --seed.");
  if (options.json && !options.status) return usage(streams.err, "--json med --fight går bara med --status.");
  if (options.status && options.undo) return usage(streams.err, "--status och --undo går inte tillsammans.");
  if (!options.named) {
    options.path = defaultPath();
    // The data folder is the program's to make, for a hit (a named file's folder is not).
    if (!options.status && !options.undo) {
      std::error_code ignored;
      std::filesystem::create_directories(std::filesystem::path(options.path).parent_path(), ignored);
    }
  }
  if (options.status) return showStatus(options, streams);
  if (options.undo) {  // only a fight there is: an undo neither creates a file nor writes into an empty one
    std::unique_ptr<FightStore> store;
    const StoreStatus status = FightStore::openExisting(options.path, store);
    return status == StoreStatus::ok ? undoNamed(options, streams, *store)
                                     : cannotUse(streams.err, options.path, status);
  }

  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(options.path).parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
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
  FightLoop loop(console, *store, chance, options.manualDice ? nullptr : &random, options.path);
  StoreStatus failure = StoreStatus::ok;
  const int status = loop.run(failure);
  if (failure != StoreStatus::ok) {
    if (!out.endsLine()) out.text("\n");
    out.flush();
    return loop.failedReading() ? cannotRead(streams.err, options.path, failure)
                                : cannotUse(streams.err, options.path, failure);
  }
  if (status == kExitInputEnded) {
    if (!out.endsLine()) out.text("\n");
    out.flush();
    say(streams.err, kInputEnded);
  }
  return status;
}

}  // namespace skada
