// The fight in the module: the console's fight layer over its SQLite store, the file kept on the
// module's own file system in memory and handed to JavaScript whole after each change, the bytes
// of the same file the console writes (web/package/fight.mjs is the interface). Each fight's
// generator is seeded once, when it opens, and goes on from hit to hit; each hit keeps the state
// before it, which replays it alone.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "awaited_dice.hpp"
#include "console/columns.hpp"
#include "console/output.hpp"
#include "dialogue/fight_questions.hpp"
#include "dialogue/hit_questions.hpp"
#include "fight/fight_store.hpp"
#include "fight/name_key.hpp"
#include "listeners/console_hit_report.hpp"
#include "listeners/fight_hit.hpp"
#include "listeners/fight_state_json.hpp"
#include "listeners/fight_state_view.hpp"
#include "listeners/fight_status.hpp"
#include "listeners/fight_texts.hpp"
#include "listeners/json_writer.hpp"
#include "listeners/shared_file_refusals.hpp"
#include "listeners/store_refusals.hpp"
#include "platform/file_system.hpp"
#include "platform/whole_file.hpp"
#include "rules/drawn_chance.hpp"
#include "rules/random_source.hpp"
#include "rules/sub_areas.hpp"
#include "store/log_free_header.hpp"
#include "store/sqlite_store.hpp"

namespace skada {
namespace {

// A call's status: 0 done, a StoreStatus's number where the store refused or failed, or one of these.
enum FightStatus : int {
  kDone = 0,
  kRefused = 20,        // the text says why (a name, a combatant with no hit to undo)
  kRollsEnded = 21,     // the own dice stopped
  kAnswersLeft = 22,    // the answers do not answer the questions they ask, or answer more
  kNoCombatant = 23,    // no combatant of that number
  kNotTheLast = 24,     // another hit came since: nothing undone
  kSharedFile = 30,     // and on: the package's file on disk, a SharedFileFault from here
};

struct ModuleFight {
  std::string path;  // on the module's file system
  std::string name;  // as the game master knows the file, in the refusals
  std::unique_ptr<FightStore> store;
  RandomSource random;
};

struct FightResult {
  int status = kDone;
  std::string text;        // a refusal, a screen, a document or the file's bytes
  std::string transcript;  // of a hit: its questions and its report
  std::size_t reportAt = 0;
  std::string record;      // of a hit: its JSON record as kept
  std::int64_t number = 0;  // a combatant's or a hit's
  bool existed = false;
  ModuleFight* fight = nullptr;
};

FightResult* made(int status, std::string text = {}) {
  auto result = std::make_unique<FightResult>();
  result->status = status;
  result->text = std::move(text);
  return result.release();
}
FightResult* stored(const ModuleFight& fight, StoreStatus status) {
  if (status == StoreStatus::gone) return made(kNoCombatant);  // removed while a hit awaited its rolls
  return status == StoreStatus::ok ? made(kDone) : made(int(status), storeRefusal(fight.name, status));
}

// A combatant of the fight by its number.
StoreStatus combatantNumbered(ModuleFight& fight, std::int64_t id, std::optional<CombatantSummary>& found) {
  std::vector<CombatantSummary> list;
  const StoreStatus status = fight.store->combatants(list);
  for (const CombatantSummary& summary : list) {
    if (summary.combatant.id == id) found = summary;
  }
  return status;
}

std::array<std::optional<std::int32_t>, 7> absorptionOf(const std::int32_t* values) {
  std::array<std::optional<std::int32_t>, 7> absorption;
  for (std::size_t i = 0; i < absorption.size(); ++i) {
    if (values[i] >= 0) absorption[i] = values[i];
  }
  return absorption;
}

// The combatants as JSON: each one's numbers, its stored armour (null where none) and its sums.
std::string combatantsJson(const std::vector<CombatantSummary>& list) {
  StringSink sink;
  {
    const auto out = std::make_unique<Output>(sink);
    JsonWriter json(*out);
    json.beginArray();
    for (const CombatantSummary& s : list) {
      json.beginObject().key("id").whole(s.combatant.id);
      json.key("name").text(s.combatant.name);
      json.key("strength").whole(s.combatant.strength);
      json.key("toughness").whole(s.combatant.toughness);
      json.key("armour").beginArray();
      for (const std::optional<std::int32_t>& stored : s.combatant.absorption) {
        json.wholeOrNull(stored ? std::optional<WideInt>(*stored) : std::nullopt);
      }
      json.end();
      json.key("hits").whole(s.hits);
      json.key("trauma").whole(s.tally.trauma);
      json.key("pain").whole(s.tally.pain);
      json.key("bleedRate").whole(s.tally.bleedRate);
      json.key("brokenBones").whole(s.brokenBones);
      json.key("severedParts").whole(s.severedParts);
      json.end();
    }
    json.end();
  }
  return std::move(sink.text);
}

// The answers of a hit on `c` in the order its questions are asked, those the fight knows left
// out (strength, toughness, and the armour where it is stored for the struck body area): as the
// console's fight asks them. Empty where an answer asked is not given.
std::optional<std::vector<std::int32_t>> fightAnswers(const std::int32_t* values, std::uint32_t given,
                                                      const KnownDefender& known, SubArea struck) {
  TypedAnswers typed{};
  for (std::size_t i = 0; i < typed.size(); ++i) typed[i] = values[i];
  const bool knownArmour = isSubArea(struck) && known.absorption[std::size_t(bodyAreaOf(struck) - 1)];
  if (knownArmour) {
    typed[std::size_t(HitQuestionId::armour)] = 1;
    typed[std::size_t(HitQuestionId::absorption)] = *known.absorption[std::size_t(bodyAreaOf(struck) - 1)];
  }
  std::vector<std::int32_t> answers;
  for (HitQuestionId id : questionsAsked(typed)) {
    if (id == HitQuestionId::strength || id == HitQuestionId::toughness) continue;
    if ((id == HitQuestionId::armour || id == HitQuestionId::absorption) && knownArmour) continue;
    if ((given & (1u << std::size_t(id))) == 0) return std::nullopt;
    answers.push_back(typedAnswer(typed, id));
  }
  return answers;
}

// One hit on combatant `id`, located where `location` says (its draws made from the fight's
// generator, which goes on from `seedAfter`), or with own dice (`rolls` known first, then each
// awaited); saved, with the generator going on after it.
FightResult* strike(ModuleFight& fight, std::int64_t id, const std::int32_t* values, std::uint32_t given, bool ownDice,
                    const HitLocation& location, std::uint32_t seedAfter, std::span<const std::int64_t> rolls) {
  std::optional<CombatantSummary> found;
  if (const StoreStatus status = combatantNumbered(fight, id, found); status != StoreStatus::ok) {
    return stored(fight, status);
  }
  if (!found) return made(kNoCombatant);
  const Combatant& c = found->combatant;
  const KnownDefender known{.strength = c.strength, .toughness = c.toughness, .absorption = c.absorption};
  const std::optional<std::vector<std::int32_t>> answers = fightAnswers(values, given, known, location.subArea);
  if (!answers) return made(kAnswersLeft);

  auto result = std::make_unique<FightResult>();
  StringSink written;
  const auto out = std::make_unique<Output>(written);
  RandomSource random;
  random.seedRandom(seedAfter);
  DrawnChance drawn(random);
  AwaitedDice awaited(rolls, *out, written);
  Chance& chance = ownDice ? static_cast<Chance&>(awaited) : drawn;
  const std::optional<std::uint32_t> seed = ownDice ? std::nullopt : std::optional(fight.random.state());

  GivenAnswers questions(*out, *answers);
  LocatedHit hit;
  const bool asked = askAndDrawHit(questions, chance, hit, known, ownDice ? nullptr : &location);
  if (chance.stopped()) return made(kRollsEnded);
  if (!asked || !questions.allTaken()) return made(kAnswersLeft);
  out->flush();
  result->reportAt = written.text.size();
  NewHit saved;
  bool whole = false;
  {
    ConsoleHitReport report(*out);
    whole = resolveFightHit(chance, hit, c.id, seed, report, saved);
  }
  out->flush();
  if (!whole) return made(kRollsEnded);
  std::int64_t number = 0;
  if (const StoreStatus status = fight.store->save(saved, number); status != StoreStatus::ok) {
    return stored(fight, status);
  }
  if (!ownDice) fight.random.seedRandom(random.state());
  result->transcript = std::move(written.text);
  result->record = std::move(saved.record);
  result->number = number;
  result->text = hitSavedLines(number, saved);
  return result.release();
}

}  // namespace
}  // namespace skada

using namespace skada;

extern "C" {

// A fight from the bytes of a fight's file (`fromBytes`), or a new one: made in the module's
// memory and checked whole as the console checks a file; a file that is not a fight, comes from a
// newer version, is damaged or empty is refused with the console's words for `name`. The
// generator starts from `seed`.
EMSCRIPTEN_KEEPALIVE FightResult* skada_fight_open(const char* bytes, std::size_t size, int fromBytes,
                                                   std::uint32_t seed, const char* name) {
  static std::uint64_t opened = 0;
  auto fight = std::make_unique<ModuleFight>();
  fight->path = "/fight-" + std::to_string(++opened) + ".skada";
  fight->name = name;
  if (fromBytes != 0) {
    // An empty file is a new fight to the console; handed over to be read, it holds none.
    if (size == 0) return made(int(StoreStatus::notAFight), storeRefusal(fight->name, StoreStatus::notAFight));
    // The module's SQLite keeps no write-ahead log (one connection alone, in memory).
    std::string file(bytes, size);
    markWithoutLog(file);
    if (!writeWholeFile(fight->path, file)) {
      removeFile(fight->path);
      return made(int(StoreStatus::failed), storeRefusal(fight->name, StoreStatus::failed));
    }
  }
  if (const StoreStatus status = SqliteFightStore::open(fight->path, fight->store); status != StoreStatus::ok) {
    removeFile(fight->path);
    return made(int(status), storeRefusal(fight->name, status));
  }
  fight->random.seedRandom(seed);
  auto result = std::make_unique<FightResult>();
  result->fight = fight.release();
  return result.release();
}

EMSCRIPTEN_KEEPALIVE void skada_fight_close(ModuleFight* fight) {
  fight->store.reset();
  removeFile(fight->path);
  delete fight;
}

// `fight` takes what `other` holds (its file, its store, its generator) and lets its own go, so
// that a call holding `fight` goes on with the fight taken; `other` is no more.
EMSCRIPTEN_KEEPALIVE void skada_fight_take(ModuleFight* fight, ModuleFight* other) {
  std::swap(*fight, *other);
  skada_fight_close(other);
}

// The file's bytes, as the console would find it on disk.
EMSCRIPTEN_KEEPALIVE FightResult* skada_fight_export(ModuleFight* fight) {
  auto result = std::make_unique<FightResult>();
  if (!readWholeFile(fight->path, result->text)) return made(int(StoreStatus::failed), readRefusal(fight->name, StoreStatus::failed));
  return result.release();
}

// The generator's state: the seed of the next drawn hit.
EMSCRIPTEN_KEEPALIVE std::uint32_t skada_fight_seed(const ModuleFight* fight) { return fight->random.state(); }

EMSCRIPTEN_KEEPALIVE FightResult* skada_fight_combatants(ModuleFight* fight) {
  std::vector<CombatantSummary> list;
  if (const StoreStatus status = fight->store->combatants(list); status != StoreStatus::ok) {
    return stored(*fight, status);
  }
  return made(kDone, combatantsJson(list));
}

// Adds a combatant (`absorption` by body area, the head first, -1 where none is stored); a name
// already in the fight, in whatever case, is that combatant, as in the console. Its number is left.
EMSCRIPTEN_KEEPALIVE FightResult* skada_fight_add(ModuleFight* fight, const char* typed, std::int32_t strength,
                                                  std::int32_t toughness, const std::int32_t* absorption) {
  if (const std::string_view refusal = nameRefusal(typed); !refusal.empty()) return made(kRefused, std::string(refusal));
  const std::string name = normalName(typed);  // kept in NFC, however it was typed
  std::optional<Combatant> found;
  if (const StoreStatus status = fight->store->find(name, found); status != StoreStatus::ok) return stored(*fight, status);
  Combatant c = found.value_or(Combatant{});
  bool existed = found.has_value();
  if (!found) {
    c = Combatant{.id = 0, .name = name, .strength = strength, .toughness = toughness, .absorption = absorptionOf(absorption)};
    if (const StoreStatus status = fight->store->add(c, existed); status != StoreStatus::ok) return stored(*fight, status);
  }
  FightResult* result = made(kDone);
  result->number = c.id;
  result->existed = existed;
  return result;
}

// A combatant's strength, toughness and stored armour changed, as the console's change does.
EMSCRIPTEN_KEEPALIVE FightResult* skada_fight_change(ModuleFight* fight, double id, std::int32_t strength,
                                                     std::int32_t toughness, const std::int32_t* absorption) {
  std::optional<CombatantSummary> found;
  if (const StoreStatus status = combatantNumbered(*fight, std::int64_t(id), found); status != StoreStatus::ok) {
    return stored(*fight, status);
  }
  if (!found) return made(kNoCombatant);
  Combatant c = found->combatant;
  c.strength = strength;
  c.toughness = toughness;
  c.absorption = absorptionOf(absorption);
  FightResult* result = stored(*fight, fight->store->change(c));
  if (result->status == kDone) result->text = foldToColumns(c.name + " är ändrad.\n") + defenderLine(c);
  return result;
}

// Takes a combatant and all its hits out of the fight; the file keeps nothing of it.
EMSCRIPTEN_KEEPALIVE FightResult* skada_fight_remove(ModuleFight* fight, double id) {
  std::optional<CombatantSummary> found;
  if (const StoreStatus status = combatantNumbered(*fight, std::int64_t(id), found); status != StoreStatus::ok) {
    return stored(*fight, status);
  }
  if (!found) return made(kNoCombatant);
  FightResult* result = stored(*fight, fight->store->remove(found->combatant.id));
  if (result->status == kDone) result->text = foldToColumns(found->combatant.name + " är borttagen ur striden.\n");
  return result;
}

// The last hit on a combatant as the undo's question names it, and its number; refused where it
// has none. With `undo`, the hit `onlyHit` is taken back where it is still the last.
EMSCRIPTEN_KEEPALIVE FightResult* skada_fight_undo(ModuleFight* fight, double id, int undo, double onlyHit) {
  std::optional<CombatantSummary> found;
  if (const StoreStatus status = combatantNumbered(*fight, std::int64_t(id), found); status != StoreStatus::ok) {
    return stored(*fight, status);
  }
  if (!found) return made(kNoCombatant);
  const std::string& name = found->combatant.name;
  std::optional<UndoneHit> last;
  if (const StoreStatus status = fight->store->lastHit(found->combatant.id, last); status != StoreStatus::ok) {
    return stored(*fight, status);
  }
  if (!last) return made(kRefused, foldToColumns(name + " har inga träffar att ångra.\n"));
  if (undo == 0) {
    FightResult* result = made(kDone, hitLines("Ångra", name, *last, "?"));
    result->number = last->hit;
    return result;
  }
  std::optional<UndoneHit> undone;
  if (const StoreStatus status = fight->store->undoLast(found->combatant.id, undone, std::int64_t(onlyHit));
      status != StoreStatus::ok) {
    return stored(*fight, status);
  }
  if (!undone) {
    return made(kNotTheLast, foldToColumns("Träff " + std::to_string(std::int64_t(onlyHit)) +
                                           " är inte längre den senaste mot " + name + ". Ingenting ångrades.\n"));
  }
  FightResult* result = made(kDone, hitLines("Ångrad:", name, *undone, ""));
  result->number = undone->hit;
  return result;
}

// A combatant's running state: with `json`, as one object of --status --json; else the screen's,
// every wound text listed.
EMSCRIPTEN_KEEPALIVE FightResult* skada_fight_state(ModuleFight* fight, double id, int json) {
  std::optional<CombatantSummary> found;
  if (const StoreStatus status = combatantNumbered(*fight, std::int64_t(id), found); status != StoreStatus::ok) {
    return stored(*fight, status);
  }
  if (!found) return made(kNoCombatant);
  RunningState state;
  if (const StoreStatus status = fight->store->runningState(found->combatant.id, WoundsListed::ofEveryHit, state);
      status != StoreStatus::ok) {
    return stored(*fight, status);
  }
  if (json == 0) return made(kDone, stateView(found->combatant.name, state));
  StringSink sink;
  {
    const auto out = std::make_unique<Output>(sink);
    JsonWriter writer(*out);
    stateJson(writer, found->combatant.name, state);
  }
  return made(kDone, std::move(sink.text));
}

// The whole fight as --status shows it (with `json`, as --status --json).
EMSCRIPTEN_KEEPALIVE FightResult* skada_fight_status(ModuleFight* fight, int json) {
  StringSink sink;
  StoreStatus status = StoreStatus::ok;
  {
    const auto out = std::make_unique<Output>(sink);
    status = writeFightStatus(*fight->store, json != 0, *out);
  }
  if (status != StoreStatus::ok) return made(int(status), readRefusal(fight->name, status));
  return made(kDone, std::move(sink.text));
}

// One hit on combatant `id` from its answers (bit i of `given` for question i; those the fight
// knows are not taken), saved in the fight. Drawn: the blow lands where skada_locate found it
// from the fight's seed (`subArea` and its draws, -1 for none) and the dice go on from
// `seedAfter`. With own dice, the `rollCount` rolls of the location first, then each awaited.
// Leaves the transcript, where its report starts, the record, the hit's number and the lines
// that say it is saved.
EMSCRIPTEN_KEEPALIVE FightResult* skada_fight_strike(ModuleFight* fight, double id, const std::int32_t* values,
                                                     std::uint32_t given, int ownDice, std::int32_t subArea,
                                                     int areaDraw, int subAreaDraw, std::uint32_t seedAfter,
                                                     const double* rolls, std::uint32_t rollCount) {
  const HitLocation location{.subArea = subArea,
                             .areaDraw = areaDraw < 0 ? std::nullopt : std::optional(areaDraw),
                             .subAreaDraw = subAreaDraw < 0 ? std::nullopt : std::optional(subAreaDraw)};
  std::vector<std::int64_t> known;
  for (std::uint32_t i = 0; i < rollCount; ++i) known.push_back(std::int64_t(rolls[i]));
  return strike(*fight, std::int64_t(id), values, given, ownDice != 0, location, seedAfter, known);
}

// The words for what the package found of the fight's file on disk, named `name` (`fault` a
// SharedFileFault; `change` 0 while the fight opens, 1 for a change to be written; `beside` the
// ending of a file found beside it). Its status is kSharedFile and the fault's number after it.
EMSCRIPTEN_KEEPALIVE FightResult* skada_fight_file_refusal(int fault, int change, const char* name, const char* beside) {
  if (fault < 0 || fault > int(SharedFileFault::linked)) fault = int(SharedFileFault::changed);
  return made(kSharedFile + fault,
              sharedFightFileRefusal(name, SharedFileFault(fault),
                                     change == 0 ? SharedFileMoment::opening : SharedFileMoment::change, beside));
}

// What a call left: its status, its fight, its texts (0 the text, 1 the transcript, 2 the record)
// and its number.
EMSCRIPTEN_KEEPALIVE int skada_fight_status_of(const FightResult* result) { return result->status; }
EMSCRIPTEN_KEEPALIVE ModuleFight* skada_fight_of(const FightResult* result) { return result->fight; }
EMSCRIPTEN_KEEPALIVE const char* skada_fight_text(const FightResult* result, int which) {
  const std::string* texts[] = {&result->text, &result->transcript, &result->record};
  return texts[which]->data();
}
EMSCRIPTEN_KEEPALIVE std::size_t skada_fight_text_size(const FightResult* result, int which) {
  const std::string* texts[] = {&result->text, &result->transcript, &result->record};
  return texts[which]->size();
}
EMSCRIPTEN_KEEPALIVE std::size_t skada_fight_report_at(const FightResult* result) { return result->reportAt; }
EMSCRIPTEN_KEEPALIVE double skada_fight_number(const FightResult* result) { return double(result->number); }
EMSCRIPTEN_KEEPALIVE int skada_fight_existed(const FightResult* result) { return result->existed ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void skada_fight_result_end(FightResult* result) { delete result; }

}  // extern "C"
