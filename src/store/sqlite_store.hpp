// A fight kept in one SQLite file: its combatants, every hit whole (its JSON record beside the
// columns the running state reads), the broken bones, severed parts and wound texts of each hit.
// Each change is one transaction; a file that is not a fight is recognised before anything writes.
// The one place that knows SQLite.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fight/fight_store.hpp"
#include "platform/file_system.hpp"
#include "platform/read_lock.hpp"

struct sqlite3;

namespace skada {

class SqliteFightStore final : public FightStore {
 public:
  // The schema this program writes; files of an earlier version are brought up to it when opened
  // to write, and read as they are when opened to read.
  static constexpr int kSchemaVersion = 6;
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
  ~SqliteFightStore() override;
  SqliteFightStore(const SqliteFightStore&) = delete;
  SqliteFightStore& operator=(const SqliteFightStore&) = delete;

  StoreStatus combatants(std::vector<CombatantSummary>& list) override;
  StoreStatus find(const std::string& name, std::optional<Combatant>& found) override;
  // Adds `combatant` under its name and sets its id; where another terminal added the same name
  // meanwhile, `combatant` becomes the stored one and `existed` is set.
  StoreStatus add(Combatant& combatant, bool& existed) override;
  StoreStatus change(const Combatant& combatant) override;
  StoreStatus save(const NewHit& hit, std::int64_t& number) override;
  // Undoes the last hit on `combatant`; with `onlyHit`, only where that is still the last.
  StoreStatus undoLast(std::int64_t combatant, std::optional<UndoneHit>& undone,
                       std::optional<std::int64_t> onlyHit = std::nullopt) override;
  StoreStatus runningState(std::int64_t combatant, WoundsListed listed, RunningState& state) override;
  // The last hit on `combatant`, as an undo would take it back; none when it has none.
  StoreStatus lastHit(std::int64_t combatant, std::optional<UndoneHit>& last) override;
  // Takes `combatant` and all its hits out of the fight, so that the file keeps nothing of it.
  StoreStatus remove(std::int64_t combatant) override;
  // Copies the fight whole under a name of its own, checks the copy and gives it the name
  // `keptAs` (or the next free one, which `keptAs` becomes), then empties this one for a new
  // fight; the hits' numbers start again from 1, the combatants' ids go on. Where another
  // terminal emptied it meanwhile, nothing is kept and `keptAs` is emptied.
  StoreStatus startAnew(std::string& keptAs) override;

 private:
  enum class Access { addHits, takeBack, read };
  static StoreStatus opened(const std::string& path, Access access, std::unique_ptr<FightStore>& store);
  SqliteFightStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  StoreStatus prepare(Access access);
  StoreStatus begin();
  StoreStatus commit();
  void rollback();
  int dataVersion(std::int64_t& version);

  // Whether the path still names the one file that was opened, by that one name.
  StoreStatus sameFile() const;

  sqlite3* db_;
  std::string path_;
  FightFileIdentity file_;  // what the path named when it was opened
  // Whether the file keeps each combatant's sums beside it (version 3 on); an older file opened
  // to read has them summed from its hits.
  bool keepsSums_ = false;
  // Whether the file keeps each name's key (version 4 on), by which a name is found.
  bool keysNames_ = false;
  // An empty file opened to read or to take back: a fight without combatants, left unwritten.
  bool empty_ = false;
  // The shared lock a look holds where it may not write beside the file, let go after the
  // connection closes (a POSIX lock goes with the first descriptor of the file closed).
  std::unique_ptr<ReadLock> lock_;
};

}  // namespace skada
