// What every call of the module leaves: one result type and one set of statuses for the one-hit
// calls and the fight's, handed to JavaScript by name (skada_conventions), so that no number is
// mirrored by hand.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fight/fight_store.hpp"
#include "listeners/shared_file_refusals.hpp"
#include "rules/hit_location.hpp"

namespace skada {

enum class ModuleStatus : int {
  done,
  answersEnded,  // the answers ended before the questions they ask
  rollsEnded,    // the own dice stopped before the hit was whole
  answersLeft,   // the answers do not answer the questions they ask, or answer more
  refused,       // the text says why (a name, a combatant with no hit to undo)
  noCombatant,   // no combatant of that number
  notTheLast,    // another hit came since: nothing undone
  // The store's refusals and failures, the text in the console's words.
  notAFight,
  newerVersion,
  cannotWrite,
  failed,
  damaged,
  missing,
  linked,
  replaced,
  forbidden,
  nameTooLong,
  // What the package found of the fight's file on disk (a SharedFileFault).
  openElsewhere,
  changedElsewhere,
  removedElsewhere,
  linkedElsewhere,
};

// Each status's name for JavaScript and, for one the package throws as a FightRefusal, that
// refusal's kind; the rows in the order of the statuses (checked where they are written).
struct ModuleStatusName {
  ModuleStatus status;
  std::string_view name;
  std::string_view refusal;
};
inline constexpr std::array<ModuleStatusName, 21> kModuleStatusNames = {{
    {ModuleStatus::done, "done", ""},
    {ModuleStatus::answersEnded, "answersEnded", ""},
    {ModuleStatus::rollsEnded, "rollsEnded", ""},
    {ModuleStatus::answersLeft, "answersLeft", ""},
    {ModuleStatus::refused, "refused", ""},
    {ModuleStatus::noCombatant, "noCombatant", ""},
    {ModuleStatus::notTheLast, "notTheLast", ""},
    {ModuleStatus::notAFight, "notAFight", "notAFight"},
    {ModuleStatus::newerVersion, "newerVersion", "newerVersion"},
    {ModuleStatus::cannotWrite, "cannotWrite", "cannotWrite"},
    {ModuleStatus::failed, "failed", "failed"},
    {ModuleStatus::damaged, "damaged", "damaged"},
    {ModuleStatus::missing, "missing", "missing"},
    {ModuleStatus::linked, "linked", "linked"},
    {ModuleStatus::replaced, "replaced", "replaced"},
    {ModuleStatus::forbidden, "forbidden", "forbidden"},
    {ModuleStatus::nameTooLong, "nameTooLong", "nameTooLong"},
    {ModuleStatus::openElsewhere, "openElsewhere", "openElsewhere"},
    {ModuleStatus::changedElsewhere, "changedElsewhere", "changedElsewhere"},
    {ModuleStatus::removedElsewhere, "removedElsewhere", "removed"},
    {ModuleStatus::linkedElsewhere, "linkedElsewhere", "linked"},
}};

// The store's answer as the module's status (`gone`, a combatant removed while a hit awaited its
// rolls, as a number no combatant has).
ModuleStatus moduleStatusOf(StoreStatus status);
// A fault of the fight's file on disk as a status, and back (none for another status).
ModuleStatus moduleStatusOf(SharedFileFault fault);
bool sharedFileFaultOf(ModuleStatus status, SharedFileFault& fault);

// The texts a result holds, as JavaScript asks for them by name.
enum class ModuleText : int { text, transcript, typedTranscript, record, armourQuestion, subAreaName };
inline constexpr std::array<std::string_view, 6> kModuleTextNames = {
    "text", "transcript", "typedTranscript", "record", "armourQuestion", "subAreaName"};
// The conventions' own document is the first text, where JavaScript reads it before it has them.
static_assert(int(ModuleText::text) == 0);

struct ModuleFight;

struct ModuleResult {
  ModuleStatus status = ModuleStatus::done;
  // A refusal, a screen, a document, a record or the file's bytes; of a hit its transcript (with
  // own dice also as a terminal shows it, each roll typed), its record as kept, its armour
  // question and the name of the located sub-area.
  std::array<std::string, kModuleTextNames.size()> texts;
  std::size_t reportAt = 0;
  std::size_t typedReportAt = 0;
  HitLocation location;
  std::uint32_t nextSeed = 0;       // the generator's state after a drawn hit: the next hit's seed
  std::vector<std::int64_t> rolls;  // own dice: every roll, in the order asked
  std::int64_t number = 0;          // a combatant's or a hit's
  bool existed = false;
  ModuleFight* fight = nullptr;

  std::string& text(ModuleText which) { return texts[std::size_t(which)]; }
};

}  // namespace skada
