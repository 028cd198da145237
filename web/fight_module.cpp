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
#include "console/output.hpp"
#include "dialogue/hit_questions.hpp"
#include "dialogue/known_answers.hpp"
#include "fight/fight_store.hpp"
#include "listeners/fight_state_json.hpp"
#include "listeners/fight_state_view.hpp"
#include "listeners/json_writer.hpp"
#include "listeners/shared_file_refusals.hpp"
#include "listeners/store_refusals.hpp"
#include "module_result.hpp"
#include "platform/file_system.hpp"
#include "platform/whole_file.hpp"
#include "rules/chosen_dice.hpp"
#include "rules/random_source.hpp"
#include "rules/sub_areas.hpp"
#include "session/fight_session.hpp"
#include "store/log_free_header.hpp"
#include "store/sqlite_store.hpp"

namespace skada {
struct ModuleFight {
  std::string path;  // on the module's file system
  std::string name;  // as the game master knows the file, in the refusals
  std::unique_ptr<FightStore> store;
  RandomSource random;
};

namespace {

ModuleResult* made(ModuleStatus status, std::string text = {}) {
  auto result = std::make_unique<ModuleResult>();
  result->status = status;
  result->text(ModuleText::text) = std::move(text);
  return result.release();
}

// A use case's outcome as the module's result: the store's words for `fight`'s file where the
// store refused or failed (`read` where it was reading), else the console's words.
ModuleResult* outcomeOf(const ModuleFight& fight, const Outcome& outcome, bool read = false) {
  switch (outcome.outcome) {
    case FightOutcome::done: return made(ModuleStatus::done, outcome.words);
    case FightOutcome::refused: return made(ModuleStatus::refused, outcome.words);
    case FightOutcome::notTheLast: return made(ModuleStatus::notTheLast, outcome.words);
    case FightOutcome::noCombatant:
    case FightOutcome::gone: return made(ModuleStatus::noCombatant);  // removed while a hit awaited its rolls
    case FightOutcome::ended: return made(ModuleStatus::rollsEnded);
    case FightOutcome::answersLeft: return made(ModuleStatus::answersLeft);
    case FightOutcome::store: break;
  }
  return made(moduleStatusOf(outcome.store),
              read ? readRefusal(fight.name, outcome.store) : storeRefusal(fight.name, outcome.store));
}

std::array<std::optional<std::int32_t>, kBodyAreas> absorptionOf(const std::int32_t* values) {
  std::array<std::optional<std::int32_t>, kBodyAreas> absorption;
  for (std::size_t i = 0; i < absorption.size(); ++i) {
    if (values[i] >= 0) absorption[i] = values[i];
  }
  return absorption;
}

TypedAnswers typedAnswers(const std::int32_t* values) {
  TypedAnswers typed{};
  for (std::size_t i = 0; i < typed.size(); ++i) typed[i] = values[i];
  return typed;
}

// A text written as JSON to an Output of its own.
template <typename Write>
std::string jsonText(Write write) {
  StringSink sink;
  {
    const auto out = std::make_unique<Output>(sink);
    JsonWriter json(*out);
    write(json);
  }
  return std::move(sink.text);
}

// The combatants as JSON: each one's numbers, its stored armour (null where none) and its sums.
std::string combatantsJson(const std::vector<CombatantSummary>& list) {
  return jsonText([&](JsonWriter& json) {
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
  });
}

// One hit on combatant `id`, located where `location` says (its draws made from the fight's
// generator, which goes on from `seedAfter`), or with own dice (`rolls` known first, then each
// awaited); saved, with the generator going on after it. The answers are those of the questions
// the hit still asks, in the order they are asked.
ModuleResult* strike(ModuleFight& fight, std::int64_t id, const std::int32_t* values, std::uint32_t given, bool ownDice,
                     const HitLocation& location, std::uint32_t seedAfter, std::span<const std::int64_t> rolls) {
  FightSession session(*fight.store);
  CombatantSummary found;
  if (const Outcome outcome = session.combatant(id, found); !outcome.done()) return outcomeOf(fight, outcome);
  std::vector<std::int32_t> answers;
  for (HitQuestionId asked : questionsStillAsked(typedAnswers(values), knownOf(found.combatant), location.subArea)) {
    if ((given & (1u << std::size_t(asked))) == 0) return made(ModuleStatus::answersLeft);
    answers.push_back(values[std::size_t(asked)]);
  }

  auto result = std::make_unique<ModuleResult>();
  StringSink written;
  const auto out = std::make_unique<Output>(written);
  RandomSource random;
  random.seedRandom(seedAfter);
  ChosenDice<AwaitedDice> dice(ownDice, random, rolls, *out, written);
  GivenAnswers questions(*out, answers);
  HitAskedBy ask([&](LocatedHit& hit, const KnownDefender& known) {
    const bool asked = askAndDrawHit(questions, dice.chance(), hit, known, ownDice ? nullptr : &location);
    if (dice.chance().stopped()) return FightOutcome::ended;
    if (!asked || !questions.allTaken()) return FightOutcome::answersLeft;
    out->flush();
    result->reportAt = written.text.size();
    return FightOutcome::done;
  });
  NewHit saved;
  const Outcome struck =
      session.strike(found.combatant, dice.chance(), dice.seedKept(fight.random.state()), *out, ask, saved, result->number);
  if (!struck.done()) return outcomeOf(fight, struck);
  if (!ownDice) fight.random.seedRandom(random.state());
  result->text(ModuleText::transcript) = std::move(written.text);
  result->text(ModuleText::record) = std::move(saved.record);
  result->text(ModuleText::text) = struck.words;
  return result.release();
}

// The combatant numbered `id` of `fight`, into `found`; a result to return where there is none.
ModuleResult* numbered(ModuleFight& fight, double id, CombatantSummary& found) {
  const Outcome outcome = FightSession(*fight.store).combatant(std::int64_t(id), found);
  return outcome.done() ? nullptr : outcomeOf(fight, outcome);
}

}  // namespace
}  // namespace skada

using namespace skada;

extern "C" {

// A fight from the bytes of a fight's file (`fromBytes`), or a new one: made in the module's
// memory and checked whole as the console checks a file; a file that is not a fight, comes from a
// newer version, is damaged or empty is refused with the console's words for `name`. The
// generator starts from `seed`.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_open(const char* bytes, std::size_t size, int fromBytes,
                                                    std::uint32_t seed, const char* name) {
  static std::uint64_t opened = 0;
  auto fight = std::make_unique<ModuleFight>();
  fight->path = "/fight-" + std::to_string(++opened) + ".skada";
  fight->name = name;
  if (fromBytes != 0) {
    // An empty file is a new fight to the console; handed over to be read, it holds none.
    if (size == 0) return made(ModuleStatus::notAFight, storeRefusal(fight->name, StoreStatus::notAFight));
    // The module's SQLite keeps no write-ahead log (one connection alone, in memory).
    std::string file(bytes, size);
    markWithoutLog(file);
    if (!writeWholeFile(fight->path, file)) {
      removeFile(fight->path);
      return made(ModuleStatus::failed, storeRefusal(fight->name, StoreStatus::failed));
    }
  }
  if (const StoreStatus status = SqliteFightStore::open(fight->path, fight->store); status != StoreStatus::ok) {
    removeFile(fight->path);
    return made(moduleStatusOf(status), storeRefusal(fight->name, status));
  }
  fight->random.seedRandom(seed);
  auto result = std::make_unique<ModuleResult>();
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
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_export(ModuleFight* fight) {
  auto result = std::make_unique<ModuleResult>();
  if (!readWholeFile(fight->path, result->text(ModuleText::text))) {
    return made(ModuleStatus::failed, readRefusal(fight->name, StoreStatus::failed));
  }
  return result.release();
}

// The generator's state: the seed of the next drawn hit.
EMSCRIPTEN_KEEPALIVE std::uint32_t skada_fight_seed(const ModuleFight* fight) { return fight->random.state(); }

EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_combatants(ModuleFight* fight) {
  std::vector<CombatantSummary> list;
  if (const Outcome outcome = FightSession(*fight->store).combatants(list); !outcome.done()) {
    return outcomeOf(*fight, outcome);
  }
  return made(ModuleStatus::done, combatantsJson(list));
}

// Adds a combatant (`absorption` by body area, the head first, -1 where none is stored); a name
// already in the fight, in whatever case, is that combatant, as in the console. Its number is left.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_add(ModuleFight* fight, const char* typed, std::int32_t strength,
                                                   std::int32_t toughness, const std::int32_t* absorption) {
  FightSession session(*fight->store);
  std::string name;
  std::optional<Combatant> found;
  if (const Outcome outcome = session.named(typed, name, found); !outcome.done()) return outcomeOf(*fight, outcome);
  Combatant c = found.value_or(Combatant{});
  bool existed = found.has_value();
  if (!found) {
    c = Combatant{.id = 0, .name = name, .strength = strength, .toughness = toughness, .absorption = absorptionOf(absorption)};
    if (const Outcome outcome = session.add(c, existed); !outcome.done()) return outcomeOf(*fight, outcome);
  }
  ModuleResult* result = made(ModuleStatus::done);
  result->number = c.id;
  result->existed = existed;
  return result;
}

// A combatant's strength, toughness and stored armour changed, as the console's change does.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_change(ModuleFight* fight, double id, std::int32_t strength,
                                                      std::int32_t toughness, const std::int32_t* absorption) {
  CombatantSummary found;
  if (ModuleResult* none = numbered(*fight, id, found)) return none;
  Combatant c = found.combatant;
  c.strength = strength;
  c.toughness = toughness;
  c.absorption = absorptionOf(absorption);
  return outcomeOf(*fight, FightSession(*fight->store).change(c));
}

// Takes a combatant and all its hits out of the fight; the file keeps nothing of it.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_remove(ModuleFight* fight, double id) {
  CombatantSummary found;
  if (ModuleResult* none = numbered(*fight, id, found)) return none;
  return outcomeOf(*fight, FightSession(*fight->store).remove(found.combatant));
}

// The last hit on a combatant as the undo's question names it, and its number; refused where it
// has none.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_last_hit(ModuleFight* fight, double id) {
  CombatantSummary found;
  if (ModuleResult* none = numbered(*fight, id, found)) return none;
  std::optional<UndoneHit> last;
  ModuleResult* result = outcomeOf(*fight, FightSession(*fight->store).lastHit(found.combatant, last));
  if (last) result->number = last->hit;
  return result;
}

// Takes the hit `onlyHit` on a combatant back where it is still the last.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_undo(ModuleFight* fight, double id, double onlyHit) {
  CombatantSummary found;
  if (ModuleResult* none = numbered(*fight, id, found)) return none;
  std::optional<UndoneHit> undone;
  ModuleResult* result =
      outcomeOf(*fight, FightSession(*fight->store).undo(found.combatant, std::int64_t(onlyHit), undone));
  if (undone) result->number = undone->hit;
  return result;
}

// A combatant's running state: with `json`, as one object of --status --json; else the screen's,
// every wound text listed.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_state(ModuleFight* fight, double id, int json) {
  CombatantSummary found;
  if (ModuleResult* none = numbered(*fight, id, found)) return none;
  RunningState state;
  const Outcome read = FightSession(*fight->store).state(found.combatant, WoundsListed::ofEveryHit, state);
  if (!read.done()) return outcomeOf(*fight, read);
  const std::string& name = found.combatant.name;
  if (json == 0) return made(ModuleStatus::done, stateView(name, state));
  return made(ModuleStatus::done, jsonText([&](JsonWriter& writer) { stateJson(writer, name, state); }));
}

// The whole fight as --status shows it (with `json`, as --status --json).
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_status(ModuleFight* fight, int json) {
  StringSink sink;
  Outcome shown;
  {
    const auto out = std::make_unique<Output>(sink);
    shown = FightSession(*fight->store).status(json != 0, *out);
  }
  if (!shown.done()) return outcomeOf(*fight, shown, true);
  return made(ModuleStatus::done, std::move(sink.text));
}

// The answers the fight gives itself in a hit on combatant `id` where the blow struck `subArea`
// (0 before it has landed), as one JSON object of their names and values.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_known_answers(ModuleFight* fight, double id, std::int32_t subArea) {
  CombatantSummary found;
  if (ModuleResult* none = numbered(*fight, id, found)) return none;
  TypedAnswers typed{};
  const bool knownArmour = putKnownAnswers(typed, knownOf(found.combatant),
                                           isSubArea(subArea) ? std::optional(subArea) : std::nullopt);
  return made(ModuleStatus::done, jsonText([&](JsonWriter& json) {
                json.beginObject();
                for (const HitQuestion& question : kHitQuestions) {
                  if (isKnownAnswer(question.id, knownArmour)) json.key(question.name).whole(typedAnswer(typed, question.id));
                }
                json.end();
              }));
}

// The names of the answers a hit on combatant `id` still asks of the answers (one 32-bit answer
// for each question) where the blow struck `subArea`, as a JSON array in the order asked.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_questions(ModuleFight* fight, double id, const std::int32_t* values,
                                                        std::int32_t subArea) {
  AskedQuestions still;
  const Outcome outcome = FightSession(*fight->store).questionsFor(std::int64_t(id), typedAnswers(values), subArea, still);
  if (!outcome.done()) return outcomeOf(*fight, outcome);
  return made(ModuleStatus::done, jsonText([&](JsonWriter& json) {
                json.beginArray();
                for (HitQuestionId asked : still) json.text(hitQuestion(asked).name);
                json.end();
              }));
}

// One hit on combatant `id` from its answers (bit i of `given` for question i; those the fight
// knows are not taken), saved in the fight. Drawn: the blow lands where skada_locate found it
// from the fight's seed (`subArea` and its draws, -1 for none) and the dice go on from
// `seedAfter`. With own dice, the `rollCount` rolls of the location first, then each awaited.
// Leaves the transcript, where its report starts, the record, the hit's number and the lines
// that say it is saved.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_strike(ModuleFight* fight, double id, const std::int32_t* values,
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

// The words for what the package found of the fight's file on disk, named `name` (`fault` the
// status of a SharedFileFault; `change` 0 while the fight opens, 1 for a change to be written;
// `beside` the ending of a file found beside it), with that status.
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_fight_file_refusal(int fault, int change, const char* name, const char* beside) {
  SharedFileFault found = SharedFileFault::changed;
  if (!sharedFileFaultOf(ModuleStatus(fault), found)) found = SharedFileFault::changed;
  return made(moduleStatusOf(found),
              sharedFightFileRefusal(name, found, change == 0 ? SharedFileMoment::opening : SharedFileMoment::change,
                                     beside));
}

}  // extern "C"
