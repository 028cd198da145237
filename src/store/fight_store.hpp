// A fight kept in one SQLite file: its combatants, every hit whole (its JSON record beside the
// columns the running state reads), the broken bones, severed parts and wound texts of each hit.
// Each change is one transaction; a file that is not a fight is recognised before anything writes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/sub_areas.hpp"
#include "rules/tally.hpp"

struct sqlite3;

namespace skada {

enum class StoreStatus {
  ok,
  notAFight,     // not SQLite, or a SQLite file of another program
  newerVersion,  // made by a newer skada
  cannotWrite,   // read-only, its folder missing or read-only, cannot be created
  failed,        // a change could not be saved: a full disk, an I/O error
  damaged,       // holds a value this program never writes, or cannot be read: damaged, or edited by hand
  missing,       // no such file, where only an existing fight is looked at or changed
};

struct Combatant {
  std::int64_t id = 0;
  std::string name;
  std::int32_t strength = 0;
  std::int32_t toughness = 0;
  std::array<std::optional<std::int32_t>, 7> absorption;  // by body area, the head first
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

// What a hit adds to a combatant's running state: its tally, but nothing below zero, so that a
// blow the armour took whole lowers nothing.
WoundTally addedToState(const WoundTally& tally);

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

class FightStore {
 public:
  // The schema this program writes; files of an earlier version are brought up to it when opened
  // to write, and read as they are when opened to read.
  static constexpr int kSchemaVersion = 4;
  static constexpr std::int32_t kApplicationId = 0x536b6164;  // "Skad"

  // Every way of opening checks the whole file before anything writes to it, and refuses it
  // (damaged) where it holds anything this program would not write. An empty file is a fight
  // without combatants in every mode; only `open` writes the schema into it.
  //
  // Opens the fight in `path` to add hits, creating it (and nothing above it) when it does not
  // exist: made whole under another name in the same folder, then given its name.
  static StoreStatus open(const std::string& path, std::unique_ptr<FightStore>& store);
  // Opens an existing fight to take hits back: `missing` where there is none.
  static StoreStatus openExisting(const std::string& path, std::unique_ptr<FightStore>& store);
  // Opens an existing fight to read it only: `missing` where there is none. Leaves the folder as
  // it found it.
  static StoreStatus openToRead(const std::string& path, std::unique_ptr<FightStore>& store);
  ~FightStore();
  FightStore(const FightStore&) = delete;
  FightStore& operator=(const FightStore&) = delete;

  StoreStatus combatants(std::vector<CombatantSummary>& list);
  StoreStatus find(const std::string& name, std::optional<Combatant>& found);
  // Adds `combatant` under its name and sets its id; where another terminal added the same name
  // meanwhile, `combatant` becomes the stored one and `existed` is set.
  StoreStatus add(Combatant& combatant, bool& existed);
  StoreStatus change(const Combatant& combatant);
  StoreStatus save(const NewHit& hit, std::int64_t& number);
  // Undoes the last hit on `combatant`; with `onlyHit`, only where that is still the last.
  StoreStatus undoLast(std::int64_t combatant, std::optional<UndoneHit>& undone,
                       std::optional<std::int64_t> onlyHit = std::nullopt);
  StoreStatus runningState(std::int64_t combatant, WoundsListed listed, RunningState& state);
  // The last hit on `combatant`, as an undo would take it back; none when it has none.
  StoreStatus lastHit(std::int64_t combatant, std::optional<UndoneHit>& last);
  // Takes `combatant` and all its hits out of the fight, so that the file keeps nothing of it.
  StoreStatus remove(std::int64_t combatant);
  // Copies the fight to the new file `keptAs` and empties this one for a new fight; the hits'
  // numbers start again from 1.
  StoreStatus startAnew(const std::string& keptAs);

 private:
  enum class Access { addHits, takeBack, read };
  static StoreStatus opened(const std::string& path, Access access, std::unique_ptr<FightStore>& store);
  explicit FightStore(sqlite3* db) : db_(db) {}
  StoreStatus prepare(Access access);
  StoreStatus begin();
  StoreStatus commit();
  void rollback();
  int dataVersion(std::int64_t& version);

  sqlite3* db_;
  // Whether the file keeps each combatant's sums beside it (version 3 on); an older file opened
  // to read has them summed from its hits.
  bool keepsSums_ = false;
  // Whether the file keeps each name's key (version 4 on), by which a name is found.
  bool keysNames_ = false;
  // An empty file opened to read or to take back: a fight without combatants, left unwritten.
  bool empty_ = false;
};

}  // namespace skada
