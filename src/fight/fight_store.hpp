// A fight as the program keeps it: its combatants, every hit whole (its record beside what the
// running state reads), the broken bones, severed parts and wound texts of each hit; and the
// interface of whatever keeps it (a SQLite file in store/, memory in the fight's unit tests).
// Each change is whole or not made at all.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/sub_areas.hpp"
#include "rules/tally.hpp"

namespace skada {

enum class StoreStatus {
  ok,
  notAFight,     // not a fight: another kind of file, or another program's
  newerVersion,  // made by a newer skada
  cannotWrite,   // read-only, its folder missing or read-only, cannot be created
  failed,        // a change could not be saved: a full disk, an I/O error
  damaged,       // holds a value this program never writes, or cannot be read: damaged, or edited by hand
  missing,       // no such file, where only an existing fight is looked at or changed
  linked,        // a file of more than one name (hard links), which SQLite cannot lock as one
  replaced,      // its path names another file than the one opened: moved or replaced by another
  forbidden,     // this user may not read the file, or search a folder on its way
  nameTooLong,   // a name longer than the system takes
  gone,          // the combatant named is no longer in the fight (removed, or a new fight began): nothing done
};

struct Combatant {
  std::int64_t id = 0;
  std::string name;
  std::int32_t strength = 0;
  std::int32_t toughness = 0;
  std::array<std::optional<std::int32_t>, kBodyAreas> absorption;  // by body area, the head first
};

struct BrokenBone {
  std::int64_t hit = 0;
  SubArea subArea = 0;
  std::string bone;
};
struct SeveredPart {
  std::int64_t hit = 0;
  SubArea subArea = 0;
};
struct WoundLine {
  std::int64_t hit = 0;
  std::string text;
  std::int64_t count = 0;  // how often the hit gave it
};
struct StoredKnockback {
  std::int64_t hit = 0;
  int kind = 0;  // 0 none, 1 thrown, 2 pushed
  std::int64_t metres = 0;
};

// A combatant's hits summed up; the tallies exactly, in 128 bits.
struct RunningState {
  std::int64_t hits = 0;
  WoundTally tally;
  std::vector<BrokenBone> bones;
  std::vector<SeveredPart> severed;
  std::vector<WoundLine> wounds;
  std::int64_t woundsNotListed = 0;  // the wound lines of the earlier hits, when only the last hit's are listed
  std::optional<StoredKnockback> lastKnockback;
};

// Which wound texts a running state lists: every hit's, or the last hit's and a count of the rest.
enum class WoundsListed { ofEveryHit, ofTheLastHit };

// The list of a fight's combatants: each with its sums and counts, without the texts.
struct CombatantSummary {
  Combatant combatant;
  std::int64_t hits = 0;
  WoundTally tally;
  std::int64_t brokenBones = 0;
  std::int64_t severedParts = 0;
};

struct NewHit {
  std::int64_t combatant = 0;
  std::optional<std::uint32_t> seed;  // the generator's state before the hit; none with own dice
  SubArea subArea = 0;
  std::int64_t totalDamage = 0;
  std::int64_t reducedDamage = 0;
  WoundTally tally;
  int knockbackKind = 0;
  std::int64_t knockbackMetres = 0;
  std::string record;     // the hit's JSON record
  bool abridged = false;  // its wound rolls counted by row instead of listed
  std::vector<std::pair<SubArea, std::string>> bones;
  std::vector<SubArea> severed;
  std::vector<std::pair<std::string, std::int64_t>> wounds;
};

struct UndoneHit {
  std::int64_t hit = 0;
  SubArea subArea = 0;
  std::int64_t totalDamage = 0;
  WoundTally tally;
};

// What keeps a fight. A hit's number is never given again in the same fight, even after its undo;
// a combatant's id is never given again at all, not even after a new fight, so that an id read
// from a screen names that combatant or none; a name is found whatever its case (name_key.hpp);
// each combatant's sums are what its hits add (running_sums.hpp).
//
// Whatever takes a combatant's id checks, in the same transaction as what it does, that the
// combatant is still there, and is `gone` with nothing done where another terminal removed it or
// began a new fight since the screen named it.
class FightStore {
 public:
  virtual ~FightStore() = default;

  virtual StoreStatus combatants(std::vector<CombatantSummary>& list) = 0;
  virtual StoreStatus find(const std::string& name, std::optional<Combatant>& found) = 0;
  // Adds `combatant` under its name and sets its id; where another terminal added the same name
  // meanwhile, `combatant` becomes the stored one and `existed` is set.
  virtual StoreStatus add(Combatant& combatant, bool& existed) = 0;
  virtual StoreStatus change(const Combatant& combatant) = 0;
  virtual StoreStatus save(const NewHit& hit, std::int64_t& number) = 0;
  // Undoes the last hit on `combatant`; with `onlyHit`, only where that is still the last.
  virtual StoreStatus undoLast(std::int64_t combatant, std::optional<UndoneHit>& undone,
                               std::optional<std::int64_t> onlyHit = std::nullopt) = 0;
  virtual StoreStatus runningState(std::int64_t combatant, WoundsListed listed, RunningState& state) = 0;
  // The last hit on `combatant`, as an undo would take it back; none when it has none.
  virtual StoreStatus lastHit(std::int64_t combatant, std::optional<UndoneHit>& last) = 0;
  // Takes `combatant` and all its hits out of the fight, so that nothing of it is kept.
  virtual StoreStatus remove(std::int64_t combatant) = 0;
  // Keeps the fight as it is under `keptAs` and empties this one for a new fight; the hits'
  // numbers start again from 1, the combatants' ids go on. A kept fight is never overwritten:
  // where `keptAs` is taken, the next free name is given, and `keptAs` becomes it. A fight
  // without combatants keeps nothing (another terminal began a new one meanwhile), and `keptAs`
  // is emptied.
  virtual StoreStatus startAnew(std::string& keptAs) = 0;
};

}  // namespace skada
