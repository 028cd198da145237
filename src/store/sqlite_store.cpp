#include "store/sqlite_store.hpp"

#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fight/name_key.hpp"
#include "fight/running_sums.hpp"
#include "fight/storable.hpp"
#include "fight/stored_ranges.hpp"
#include "fight/stored_text.hpp"
#include "numbers/decimal.hpp"
#include "platform/file_system.hpp"
#include "platform/kept_copy.hpp"
#include "platform/made_fight_file.hpp"
#include "platform/read_lock.hpp"

namespace skada {

namespace {

// Version 1: the combatants, the hits, and what each hit broke, cut off and wrote.
constexpr const char* kSchemaVersion1 =
    "CREATE TABLE combatant(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, strength INTEGER NOT NULL,"
    " toughness INTEGER NOT NULL, absorb1 INTEGER, absorb2 INTEGER, absorb3 INTEGER, absorb4 INTEGER,"
    " absorb5 INTEGER, absorb6 INTEGER, absorb7 INTEGER);"
    "CREATE TABLE hit(id INTEGER PRIMARY KEY, combatant INTEGER NOT NULL REFERENCES combatant(id),"
    " seed INTEGER, sub_area INTEGER NOT NULL, total_damage INTEGER NOT NULL, reduced_damage INTEGER NOT NULL,"
    " trauma TEXT NOT NULL, pain TEXT NOT NULL, bleed_rate TEXT NOT NULL,"  // decimal: they pass 64 bits
    " knockback_kind INTEGER NOT NULL, knockback_metres INTEGER NOT NULL,"
    " record TEXT NOT NULL, abridged INTEGER NOT NULL);"
    "CREATE TABLE bone(hit INTEGER NOT NULL REFERENCES hit(id), sub_area INTEGER NOT NULL, name TEXT NOT NULL);"
    "CREATE TABLE severed(hit INTEGER NOT NULL REFERENCES hit(id), sub_area INTEGER NOT NULL);"
    "CREATE TABLE wound(hit INTEGER NOT NULL REFERENCES hit(id), text TEXT NOT NULL, count INTEGER NOT NULL);";
// Version 2: the hits of one combatant found without reading all of them (undo, the state), and
// the tallies read from the index alone: the rows themselves are wide with their records.
constexpr const char* kToVersion2 =
    "CREATE INDEX hit_by_combatant ON hit(combatant, id, trauma, pain, bleed_rate, knockback_kind,"
    " knockback_metres);"
    "CREATE INDEX bone_by_hit ON bone(hit);"
    "CREATE INDEX severed_by_hit ON severed(hit);"
    "CREATE INDEX wound_by_hit ON wound(hit);";

// Version 3: each combatant's sums kept beside it, changed in the transaction of each hit and of
// each undo, so that neither the list nor a combatant's state sums all the hits. The tallies are
// decimal text, as in the hits.
constexpr const char* kToVersion3 =
    "ALTER TABLE combatant ADD COLUMN hits INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE combatant ADD COLUMN trauma TEXT NOT NULL DEFAULT '0';"
    "ALTER TABLE combatant ADD COLUMN pain TEXT NOT NULL DEFAULT '0';"
    "ALTER TABLE combatant ADD COLUMN bleed_rate TEXT NOT NULL DEFAULT '0';"
    "ALTER TABLE combatant ADD COLUMN broken_bones INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE combatant ADD COLUMN severed_parts INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE combatant ADD COLUMN wound_lines INTEGER NOT NULL DEFAULT 0;";
// Version 4: a combatant known by the key of its name (name_key.hpp), so that names that differ
// only in case are one; and hit numbers never given twice: the hits' table is made anew with
// AUTOINCREMENT, which keeps the number of an undone hit spent. The key is filled in from C++.
constexpr const char* kToVersion4 =
    "CREATE TABLE hit4(id INTEGER PRIMARY KEY AUTOINCREMENT, combatant INTEGER NOT NULL REFERENCES combatant(id),"
    " seed INTEGER, sub_area INTEGER NOT NULL, total_damage INTEGER NOT NULL, reduced_damage INTEGER NOT NULL,"
    " trauma TEXT NOT NULL, pain TEXT NOT NULL, bleed_rate TEXT NOT NULL,"
    " knockback_kind INTEGER NOT NULL, knockback_metres INTEGER NOT NULL,"
    " record TEXT NOT NULL, abridged INTEGER NOT NULL);"
    "INSERT INTO hit4 SELECT * FROM hit;"
    "DROP TABLE hit;"
    "ALTER TABLE hit4 RENAME TO hit;"
    "CREATE INDEX hit_by_combatant ON hit(combatant, id, trauma, pain, bleed_rate, knockback_kind,"
    " knockback_metres);"
    "ALTER TABLE combatant ADD COLUMN name_key TEXT NOT NULL DEFAULT '';"
    "CREATE INDEX combatant_by_key ON combatant(name_key);";
// Version 5: combatants' ids never given twice, not even after a new fight (which empties the
// table): the combatants' table is made anew with AUTOINCREMENT, so that an id another terminal
// read from its screen names that combatant or nobody, never one added since.
constexpr const char* kToVersion5 =
    "CREATE TABLE combatant5(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE,"
    " strength INTEGER NOT NULL, toughness INTEGER NOT NULL, absorb1 INTEGER, absorb2 INTEGER, absorb3 INTEGER,"
    " absorb4 INTEGER, absorb5 INTEGER, absorb6 INTEGER, absorb7 INTEGER, hits INTEGER NOT NULL DEFAULT 0,"
    " trauma TEXT NOT NULL DEFAULT '0', pain TEXT NOT NULL DEFAULT '0', bleed_rate TEXT NOT NULL DEFAULT '0',"
    " broken_bones INTEGER NOT NULL DEFAULT 0, severed_parts INTEGER NOT NULL DEFAULT 0,"
    " wound_lines INTEGER NOT NULL DEFAULT 0, name_key TEXT NOT NULL DEFAULT '');"
    "INSERT INTO combatant5 SELECT id, name, strength, toughness, absorb1, absorb2, absorb3, absorb4, absorb5,"
    " absorb6, absorb7, hits, trauma, pain, bleed_rate, broken_bones, severed_parts, wound_lines, name_key"
    " FROM combatant;"
    "DROP TABLE combatant;"
    "ALTER TABLE combatant5 RENAME TO combatant;"
    "CREATE INDEX combatant_by_key ON combatant(name_key);";
constexpr std::string_view kSumColumns = "hits, trauma, pain, bleed_rate, broken_bones, severed_parts, wound_lines";

constexpr int kBusyMilliseconds = 60000;

// What the helpers below return, beside SQLite's codes, for a value out of its range.
constexpr int kDamaged = -1;

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql) {
    if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ready() const { return statement_ != nullptr; }
  Statement& bind(int at, std::int64_t value) {
    sqlite3_bind_int64(statement_, at, value);
    return *this;
  }
  Statement& bind(int at, std::string_view text) {
    sqlite3_bind_text(statement_, at, text.data(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int at, std::optional<std::int64_t> value) {
    if (value) return bind(at, *value);
    sqlite3_bind_null(statement_, at);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int step() { return statement_ != nullptr ? sqlite3_step(statement_) : SQLITE_ERROR; }
  void reset() { sqlite3_reset(statement_); }
  std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
  bool null(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  std::string text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return bytes != nullptr ? std::string(bytes, std::size_t(sqlite3_column_bytes(statement_, column))) : std::string();
  }
  // A whole number this program wrote: of SQL type INTEGER and within [least, most]. Anything
  // else marks the statement damaged and reads as `least`, so no caller meets a value out of range.
  std::int64_t between(int column, std::int64_t least, std::int64_t most) const {
    const std::int64_t value = integer(column);
    if (sqlite3_column_type(statement_, column) == SQLITE_INTEGER && value >= least && value <= most) return value;
    damaged_ = true;
    return least;
  }
  std::optional<std::int64_t> nullOrBetween(int column, std::int64_t least, std::int64_t most) const {
    if (null(column)) return std::nullopt;
    return between(column, least, most);
  }
  // A tally kept as decimal text: an optional '-' and digits, at most `most` either way.
  WideInt wide(int column, WideInt most) const {
    const std::optional<WideInt> value = decimalWithin(text(column), most);
    if (sqlite3_column_type(statement_, column) == SQLITE_TEXT && value) return *value;
    damaged_ = true;
    return 0;
  }
  // Whether a value read so far was out of its range.
  bool damaged() const { return damaged_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
  mutable bool damaged_ = false;
};

bool busy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

StoreStatus failure(int code) {
  if (code == kDamaged) return StoreStatus::damaged;
  switch (code & 0xff) {
    case SQLITE_NOTADB:
      return StoreStatus::notAFight;
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return StoreStatus::damaged;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return StoreStatus::cannotWrite;
    default:
      return code == SQLITE_IOERR_SHORT_READ ? StoreStatus::damaged : StoreStatus::failed;
  }
}

// A read that failed on what the file holds: damaged where SQLite finds it malformed or without
// the tables and columns of a fight; a full disk or an I/O error is what it is.
StoreStatus readFailure(int code) {
  switch (code & 0xff) {
    case SQLITE_ERROR:  // a statement that does not fit the file's tables
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_SCHEMA:
      return StoreStatus::damaged;
    default:
      return failure(code);
  }
}

// The sums in the columns of kSumColumns, from `first` on; `row.damaged()` tells one out of range.
Sums sumsAt(const Statement& row, int first) {
  return {.hits = row.between(first, 0, kMostRows),
          .tally = {row.wide(first + 1, kMostSum), row.wide(first + 2, kMostSum), row.wide(first + 3, kMostSum)},
          .bones = row.between(first + 4, 0, kMostRows),
          .severed = row.between(first + 5, 0, kMostRows),
          .woundLines = row.between(first + 6, 0, kMostRows)};
}

// One hit's tally in the columns from `first` on.
WoundTally hitTallyAt(const Statement& row, int first) {
  return {row.wide(first, kMostHitTally), row.wide(first + 1, kMostHitTally), row.wide(first + 2, kMostHitTally)};
}

// Each combatant's sums from its hits (only `only`'s, when given), the tallies added here in 128
// bits: to bring a file up to version 3, and to read an older file as it is.
int summedFromHits(sqlite3* db, std::optional<std::int64_t> only, std::map<std::int64_t, Sums>& sums) {
  const std::string where = only ? " WHERE hit.combatant = ?1" : "";
  Statement hits(db, "SELECT hit.combatant, hit.trauma, hit.pain, hit.bleed_rate FROM hit" + where);
  if (only) hits.bind(1, *only);
  int result = SQLITE_OK;
  while ((result = hits.step()) == SQLITE_ROW) {
    Sums& of = sums[hits.integer(0)];
    of.hits += 1;
    if (!addChecked(of.tally, addedToState(hitTallyAt(hits, 1))) || hits.damaged()) return kDamaged;
  }
  if (result != SQLITE_DONE) return result;
  for (auto [table, count] : {std::pair{"bone", &Sums::bones}, std::pair{"severed", &Sums::severed},
                              std::pair{"wound", &Sums::woundLines}}) {
    Statement rows(db, std::string("SELECT hit.combatant, count(*) FROM ") + table + " JOIN hit ON " + table +
                           ".hit = hit.id" + where + " GROUP BY hit.combatant");
    if (only) rows.bind(1, *only);
    while ((result = rows.step()) == SQLITE_ROW) sums[rows.integer(0)].*count = rows.integer(1);
    if (result != SQLITE_DONE) return result;
  }
  return SQLITE_OK;
}

// The sums of one combatant: kept, or summed from its hits in an older file.
int sumsOf(sqlite3* db, bool kept, std::int64_t combatant, Sums& sums) {
  if (!kept) {
    std::map<std::int64_t, Sums> summed;
    const int result = summedFromHits(db, combatant, summed);
    sums = summed[combatant];
    return result;
  }
  Statement row(db, "SELECT " + std::string(kSumColumns) + " FROM combatant WHERE id = ?1");
  row.bind(1, combatant);
  const int result = row.step();
  if (result == SQLITE_ROW) sums = sumsAt(row, 0);
  if (row.damaged()) return kDamaged;
  return result == SQLITE_ROW || result == SQLITE_DONE ? SQLITE_OK : result;
}

int keepSums(sqlite3* db, std::int64_t combatant, const Sums& sums) {
  Statement update(db,
                   "UPDATE combatant SET hits = ?2, trauma = ?3, pain = ?4, bleed_rate = ?5, broken_bones = ?6,"
                   " severed_parts = ?7, wound_lines = ?8 WHERE id = ?1");
  update.bind(1, combatant)
      .bind(2, sums.hits)
      .bind(3, std::string_view(decimalText(sums.tally.trauma)))
      .bind(4, std::string_view(decimalText(sums.tally.pain)))
      .bind(5, std::string_view(decimalText(sums.tally.bleedRate)))
      .bind(6, sums.bones)
      .bind(7, sums.severed)
      .bind(8, sums.woundLines);
  const int result = update.step();
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

int toVersion3(sqlite3* db) {
  int result = sqlite3_exec(db, kToVersion3, nullptr, nullptr, nullptr);
  std::map<std::int64_t, Sums> summed;
  if (result == SQLITE_OK) result = summedFromHits(db, std::nullopt, summed);
  for (auto at = summed.begin(); result == SQLITE_OK && at != summed.end(); ++at) {
    result = keepSums(db, at->first, at->second);
  }
  return result;
}

int toVersion4(sqlite3* db) {
  int result = sqlite3_exec(db, kToVersion4, nullptr, nullptr, nullptr);
  std::vector<std::pair<std::int64_t, std::string>> names;
  if (result == SQLITE_OK) {
    Statement all(db, "SELECT id, name FROM combatant");
    while ((result = all.step()) == SQLITE_ROW) names.emplace_back(all.integer(0), all.text(1));
    if (result == SQLITE_DONE) result = SQLITE_OK;
  }
  Statement keyed(db, "UPDATE combatant SET name_key = ?2 WHERE id = ?1");
  for (std::size_t at = 0; result == SQLITE_OK && at < names.size(); ++at) {
    keyed.bind(1, names[at].first).bind(2, std::string_view(nameKey(names[at].second)));
    result = keyed.step();
    keyed.reset();
    if (result == SQLITE_DONE) result = SQLITE_OK;
  }
  return result;
}

// `name` and `mark` after it in NFC within kLongestName bytes, whole characters cut off the name's
// end where they do not fit (NFC makes a few characters longer).
std::string fitted(std::string name, const std::string& mark) {
  for (;;) {
    std::string whole = normalName(name + mark);
    if (whole.size() <= kLongestName || name.empty()) return whole;
    while (!name.empty() && (static_cast<unsigned char>(name.back()) >> 6) == 2) name.pop_back();
    if (!name.empty()) name.pop_back();
  }
}

constexpr int kNamesInNfc = 6;  // the version of the step below

// Version 5: every name in NFC and its key the full case folding of that, from Unicode's data
// (name_key.hpp), where version 4 folded the Latin letters alone. Names that become the same
// in NFC (an "Å" typed as one character and as "A" and a ring above) were two combatants and
// stay two: the first added keeps the name, each later one gets the first free number after it
// ("Åsa (2)"), cut to fit within kLongestName bytes, so that no two rows look alike.
int toVersion6(sqlite3* db) {
  struct Named {
    std::int64_t id;
    std::string name;
  };
  std::vector<Named> people;
  Statement all(db, "SELECT id, name FROM combatant ORDER BY id");
  int result = SQLITE_OK;
  while ((result = all.step()) == SQLITE_ROW) people.push_back({all.integer(0), normalName(all.text(1))});
  if (result != SQLITE_DONE) return result;
  for (Named& named : people) named.name = fitted(named.name, "");
  std::set<std::string> taken;  // every name in NFC, so that a number given takes none of them
  for (const Named& named : people) taken.insert(named.name);
  std::set<std::string> given;
  for (Named& named : people) {
    // A name that was only digits before its cut gets a number too.
    if (nameFault(named.name) == TextFault::none && given.insert(named.name).second) continue;
    for (std::int64_t number = 2;; ++number) {
      const std::string marked = fitted(named.name, " (" + std::to_string(number) + ")");
      if (!taken.contains(marked) && given.insert(marked).second) {
        named.name = marked;
        break;
      }
    }
  }
  // Each name out of the way first (a control character no name has), so that no two rows hold
  // one name at any step; then each its own, and its key.
  result = sqlite3_exec(db, "UPDATE combatant SET name = char(1) || id", nullptr, nullptr, nullptr);
  Statement renamed(db, "UPDATE combatant SET name = ?2, name_key = ?3 WHERE id = ?1");
  for (std::size_t at = 0; result == SQLITE_OK && at < people.size(); ++at) {
    renamed.bind(1, people[at].id)
        .bind(2, std::string_view(people[at].name))
        .bind(3, std::string_view(nameKey(people[at].name)));
    result = renamed.step();
    renamed.reset();
    if (result == SQLITE_DONE) result = SQLITE_OK;
  }
  return result;
}

// Who made the file, its schema version and how many objects it holds, read in one statement
// and so from one snapshot: read one by one, another terminal's creation could commit between
// them, and a new fight would look like somebody else's file.
int identity(sqlite3* db, std::int64_t& application, std::int64_t& version, std::int64_t& objects) {
  Statement statement(db,
                      "SELECT (SELECT application_id FROM pragma_application_id),"
                      " (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_master)");
  if (!statement.ready()) return sqlite3_errcode(db) == SQLITE_OK ? SQLITE_ERROR : sqlite3_extended_errcode(db);
  const int result = statement.step();
  if (result != SQLITE_ROW) return result == SQLITE_DONE ? SQLITE_ERROR : result;
  application = statement.integer(0);
  version = statement.integer(1);
  objects = statement.integer(2);
  return SQLITE_OK;
}

int execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// A few tries where another terminal holds the file beyond what the busy handler waits for,
// as when two of them create it and switch it to WAL at once.
template <typename Attempt>
int retried(Attempt attempt) {
  int result = SQLITE_OK;
  for (int tries = 0; tries < 200; ++tries) {
    result = attempt();
    if (!busy(result)) return result;
    sqlite3_sleep(10 + tries % 20);
  }
  return result;
}

// Strength, toughness and the seven absorptions, in the columns from `first` on.
void readDefender(const Statement& row, int first, Combatant& c) {
  c.strength = std::int32_t(row.between(first, INT32_MIN, INT32_MAX));
  c.toughness = std::int32_t(row.between(first + 1, INT32_MIN, INT32_MAX));
  for (int area = 0; area < 7; ++area) {
    const auto absorption = row.nullOrBetween(first + 2 + area, 0, kMostAbsorption);
    c.absorption[std::size_t(area)] = absorption ? std::optional(std::int32_t(*absorption)) : std::nullopt;
  }
}

// The whole schema, from version 1 up to kSchemaVersion, into a file without it, in the transaction
// the caller began.
int createSchema(sqlite3* db, std::int64_t from) {
  int result = SQLITE_OK;
  if (from == 0) {
    result = execute(db, kSchemaVersion1);
    if (result == SQLITE_OK) result = execute(db, "PRAGMA application_id = 1399546212");
    from = 1;
  }
  if (result == SQLITE_OK && from < 2) result = execute(db, kToVersion2);
  if (result == SQLITE_OK && from < 3) result = toVersion3(db);
  if (result == SQLITE_OK && from < 4) result = toVersion4(db);
  if (result == SQLITE_OK && from < 5) result = execute(db, kToVersion5);
  if (result == SQLITE_OK && from < kNamesInNfc) result = toVersion6(db);
  static_assert(SqliteFightStore::kSchemaVersion == kNamesInNfc, "a new version is one more step above");
  if (result == SQLITE_OK) result = execute(db, "PRAGMA user_version = 6");
  return result;
}

// SQLite's verdict on the file's structure: its pages, its constraints, and each index against
// its table (a name index out of step with its table would let a second combatant of one name in).
int structureChecked(sqlite3* db) {
  Statement check(db, "PRAGMA integrity_check");
  int result = check.step();
  if (result == SQLITE_ROW && check.text(0) == "ok") result = check.step();
  return result == SQLITE_DONE ? SQLITE_OK : result == SQLITE_ROW ? kDamaged : result;
}

// Steps through every row of `rows`, with `each` telling whether a row holds only what this
// program writes.
template <typename Each>
int everyRow(Statement& rows, Each each) {
  int result = SQLITE_OK;
  while ((result = rows.step()) == SQLITE_ROW) {
    if (!each() || rows.damaged()) return kDamaged;
  }
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

// Whether the highest id SQLite keeps as given for each table of AUTOINCREMENT (sqlite_sequence)
// is at least every id there is: one lowered by hand would give a removed combatant's id again.
int idsSpent(sqlite3* db) {
  std::map<std::string, std::int64_t> spent;
  Statement rows(db, "SELECT name, seq FROM sqlite_sequence");
  int result = everyRow(rows, [&] {
    const std::string table = rows.text(0);
    return (table == "combatant" || table == "hit") && spent.emplace(table, rows.between(1, 0, INT64_MAX)).second;
  });
  if (result != SQLITE_OK) return result;
  // One row, no compound SELECT: the module's SQLite is built without it.
  Statement most(db, "SELECT (SELECT max(id) FROM combatant), (SELECT max(id) FROM hit)");
  return everyRow(most, [&] {
    bool within = true;
    for (auto [column, table] : {std::pair{0, "combatant"}, std::pair{1, "hit"}}) {
      const auto at = spent.find(table);
      within = within && (most.null(column) || (at != spent.end() && at->second >= most.integer(column)));
    }
    return within;
  });
}

// Every row of the file, whether or not this run reads it: each value in the range the program
// writes, each text one it would write, no row of a hit or combatant that is not there, each
// kept count equal to the rows it counts, and (version 5 on) no id there is above the highest
// given. So that every mode refuses the same files, before anything is written to them.
int verified(sqlite3* db, bool keepsSums, bool keysNames, bool spendsIds, bool keysInNfc) {
  int result = structureChecked(db);
  std::map<std::int64_t, Sums> kept;
  if (result == SQLITE_OK) {
    Statement people(db, "SELECT id, name, strength, toughness, absorb1, absorb2, absorb3, absorb4, absorb5, absorb6,"
                         " absorb7" +
                             (keepsSums ? ", " + std::string(kSumColumns) : std::string()) +
                             (keysNames ? ", name_key" : "") + " FROM combatant");
    result = everyRow(people, [&] {
      Combatant c;
      readDefender(people, 2, c);
      if (keepsSums) kept[people.integer(0)] = sumsAt(people, 11);
      // The name in NFC and the key it is found by the one its name has (version 5 on; an earlier
      // file's keys are made anew when it is brought up to date, and a look does not use them).
      const std::string name = people.text(1);
      const bool keyed = !keysInNfc || (name == normalName(name) && people.text(keepsSums ? 18 : 11) == nameKey(name));
      return nameFault(people.text(1)) == TextFault::none && keyed;
    });
  }
  if (result == SQLITE_OK) {
    Statement hits(db, "SELECT hit.id, hit.seed, hit.sub_area, hit.total_damage, hit.reduced_damage, hit.trauma,"
                       " hit.pain, hit.bleed_rate, hit.knockback_kind, hit.knockback_metres, hit.abridged,"
                       " typeof(hit.record), combatant.id IS NULL"
                       " FROM hit LEFT JOIN combatant ON combatant.id = hit.combatant");
    result = everyRow(hits, [&] {
      hits.between(0, 1, kMostRows);
      hits.nullOrBetween(1, 0, UINT32_MAX);
      hits.between(2, kLeastHitSubArea, kMostHitSubArea);
      hits.between(3, -kMostDamage, kMostDamage);
      hits.between(4, -kMostDamage, kMostDamage);
      hitTallyAt(hits, 5);
      hits.between(8, 0, kMostKnockbackKind);
      hits.between(9, 0, kMostDamage);
      hits.between(10, 0, 1);
      return hits.text(11) == "text" && hits.integer(12) == 0;
    });
  }
  if (result == SQLITE_OK) {
    Statement bones(db, "SELECT bone.sub_area, bone.name, hit.id IS NULL FROM bone LEFT JOIN hit ON hit.id = bone.hit");
    result = everyRow(bones, [&] {
      bones.between(0, kFirstSubArea, kLastSubArea);
      return textFault(bones.text(1)) == TextFault::none && bones.integer(2) == 0;
    });
  }
  if (result == SQLITE_OK) {
    Statement severed(db, "SELECT severed.sub_area, hit.id IS NULL FROM severed LEFT JOIN hit ON hit.id = severed.hit");
    result = everyRow(severed, [&] {
      severed.between(0, kFirstSubArea, kLastSubArea);
      return severed.integer(1) == 0;
    });
  }
  if (result == SQLITE_OK) {
    Statement wounds(db,
                     "SELECT wound.text, wound.count, hit.id IS NULL FROM wound LEFT JOIN hit ON hit.id = wound.hit");
    result = everyRow(wounds, [&] {
      wounds.between(1, 1, kMostRows);
      return textFault(wounds.text(0)) == TextFault::none && wounds.integer(2) == 0;
    });
  }
  std::map<std::int64_t, Sums> counted;
  if (result == SQLITE_OK) result = summedFromHits(db, std::nullopt, counted);
  // The kept tallies are only checked for their range: a file of an earlier release may have had
  // a blow the armour took whole subtracted from them.
  for (auto at = kept.begin(); result == SQLITE_OK && at != kept.end(); ++at) {
    const Sums& rows = counted[at->first];
    if (at->second.hits != rows.hits || at->second.bones != rows.bones || at->second.severed != rows.severed ||
        at->second.woundLines != rows.woundLines) {
      result = kDamaged;
    }
  }
  if (result == SQLITE_OK && spendsIds) result = idsSpent(db);
  return result;
}

// Whether combatant `id` is in the fight (`there`), read in the caller's transaction: the id of a
// combatant a screen showed may be of one another terminal removed since, or emptied away with a
// new fight.
int present(sqlite3* db, std::int64_t id, bool& there) {
  Statement row(db, "SELECT 1 FROM combatant WHERE id = ?1");
  row.bind(1, id);
  const int result = row.step();
  there = result == SQLITE_ROW;
  return result == SQLITE_ROW || result == SQLITE_DONE ? SQLITE_OK : result;
}

// Whether `path` names a file there is (ok), none (missing), one this user may not read, a name
// the system cannot take, or something else (not a fight).
StoreStatus kindOfFightFile(const std::string& path) {
  switch (kindOfFile(path)) {
    case FileKind::missing:
      return StoreStatus::missing;
    case FileKind::unreadable:
      return StoreStatus::cannotWrite;
    case FileKind::forbidden:
      return StoreStatus::forbidden;
    case FileKind::nameTooLong:
      return StoreStatus::nameTooLong;
    case FileKind::file:
      return canRead(path) ? StoreStatus::ok : StoreStatus::forbidden;
    case FileKind::folder:
    case FileKind::other:
      break;
  }
  return StoreStatus::notAFight;
}

// The bytes SQLite's readers lock in a file of a rollback journal: its shared lock, which a
// writer must wait out before it changes the file in place, and before the last one to close a
// fight in WAL mode takes its log away.
constexpr std::int64_t kSharedLockFirst = 0x40000000 + 2;
constexpr std::int64_t kSharedLockLength = 510;

bool beside(const std::string& path, const char* suffix) {
  return kindOfFile(path + suffix) != FileKind::missing;
}

// `path` as a URI's file name: '%', '?' and '#' escaped, and an absolute path after an empty
// authority, so that one beginning "//" names no host.
std::string fileUri(const std::string& path, const char* parameters) {
  std::string uri = path.starts_with('/') ? "file://" : "file:";
  for (const char c : path) {
    if (c == '%') uri += "%25";
    else if (c == '?') uri += "%3f";
    else if (c == '#') uri += "%23";
    else uri += c;
  }
  return uri + parameters;
}

// A copy of the file in memory, made under SQLite's shared lock; the file itself is read as it
// stands (`immutable`, SQLite creating nothing beside it), which is sound only while no one
// writes. A writer may come meanwhile, as long as it changes the file through its log: its log is
// there until it goes, and it cannot go while the lock is held. So the copy is kept only where no
// log came up while it was made.
int copiedWhole(const std::string& path, sqlite3*& db, bool& undisturbed) {
  undisturbed = false;
  sqlite3* file = nullptr;
  int result = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
  if (result == SQLITE_OK) {
    result = sqlite3_open_v2(fileUri(path, "?immutable=1").c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
  }
  // The copy takes the page size of the file, which is known once its header is read.
  if (result == SQLITE_OK) result = execute(file, "SELECT count(*) FROM sqlite_master");
  if (result == SQLITE_OK) {
    Statement size(file, "PRAGMA page_size");
    result = size.step() == SQLITE_ROW ? execute(db, ("PRAGMA page_size = " + std::to_string(size.integer(0))).c_str())
                                       : sqlite3_errcode(file);
  }
  if (result == SQLITE_OK) {
    sqlite3_backup* copy = sqlite3_backup_init(db, "main", file, "main");
    if (copy == nullptr) {
      result = sqlite3_errcode(db);
    } else {
      result = sqlite3_backup_step(copy, -1);
      sqlite3_backup_finish(copy);
      if (result == SQLITE_DONE) result = SQLITE_OK;
    }
  }
  if (result != SQLITE_OK && file != nullptr && sqlite3_errcode(file) != SQLITE_OK) {
    result = sqlite3_extended_errcode(file);
  }
  undisturbed = !beside(path, "-wal");
  sqlite3_close(file);
  return result;
}

// A look where this user may not write beside the fight: read without creating anything there,
// under SQLite's shared lock (`lock`, held until the connection closes), which keeps a writer's
// last close from taking its log away meanwhile. Where the fight has its log and the log's index
// beside it, another terminal has it open (or left it so): SQLite reads it read-only as any
// reader does, the index read-only too, so that it never makes one. A log without an index is
// one being opened: looked at again. Without a log the file holds the whole fight, copied whole.
int openedToLook(const std::string& path, sqlite3*& db, std::unique_ptr<ReadLock>& lock) {
  const std::string readOnly = fileUri(path, "?mode=ro&readonly_shm=1");
  for (int tries = 0;; ++tries) {
    db = nullptr;
    lock = std::make_unique<ReadLock>(path, kSharedLockFirst, kSharedLockLength);
    const ReadLock::Outcome outcome = lock->outcome();
    const bool held = outcome == ReadLock::Outcome::held;
    const bool log = beside(path, "-wal"), index = beside(path, "-shm");
    if (outcome == ReadLock::Outcome::impossible || tries == 200 ||
        (held && (beside(path, "-journal") || (log && index)))) {
      return sqlite3_open_v2(readOnly.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    if (held && !log) {
      bool undisturbed = false;
      const int result = copiedWhole(path, db, undisturbed);
      if (undisturbed) return result;
      sqlite3_close(db);
    }
    lock.reset();
    sqlite3_sleep(10 + tries % 20);
  }
}

// A file made beside `path` under a name of its own, held while it is made (made_fight_file.hpp).
std::unique_ptr<MadeFightFile> madeBesideFight(const std::string& path) {
  for (int tries = 0; tries < 8; ++tries) {
    unsigned char noise[8];
    sqlite3_randomness(sizeof noise, noise);
    if (std::unique_ptr<MadeFightFile> made = MadeFightFile::make(path, noise)) return made;
  }
  return nullptr;
}

// A new fight, made whole under a name of its own in the same folder and only then given `path`,
// never in place of a file there: a kill while it is made leaves no file there that any run would
// read differently. Where another terminal gave the name first, its fight is kept.
StoreStatus createWhole(const std::string& path) {
  const std::unique_ptr<MadeFightFile> made = madeBesideFight(path);
  if (!made) return StoreStatus::cannotWrite;
  sqlite3* db = nullptr;
  int result = sqlite3_open_v2(made->path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (result == SQLITE_OK) result = execute(db, "BEGIN IMMEDIATE");
  if (result == SQLITE_OK) result = createSchema(db, 0);
  if (result == SQLITE_OK) result = execute(db, "COMMIT");
  // Closed before it is named: its journal is gone with its transaction.
  if (sqlite3_close(db) != SQLITE_OK && result == SQLITE_OK) result = SQLITE_ERROR;
  if (result != SQLITE_OK) return failure(result);
  const FightNaming naming = made->nameAs(path);
  return naming == FightNaming::failed ? StoreStatus::cannotWrite : StoreStatus::ok;
}

// A copy a new fight keeps, read back as any fight is before it is given its name.
StoreStatus checkedFightCopy(const std::string& path) {
  sqlite3* db = nullptr;
  int result = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::int64_t application = 0, version = 0, objects = 0;
  if (result == SQLITE_OK) result = execute(db, "BEGIN");
  if (result == SQLITE_OK) result = identity(db, application, version, objects);
  const bool ours = application == SqliteFightStore::kApplicationId && version == SqliteFightStore::kSchemaVersion;
  if (result == SQLITE_OK && !ours) result = kDamaged;
  if (result == SQLITE_OK) result = verified(db, true, true, true, true);
  sqlite3_close(db);
  return result == SQLITE_OK ? StoreStatus::ok : StoreStatus::failed;
}

}  // namespace

SqliteFightStore::~SqliteFightStore() { sqlite3_close(db_); }

StoreStatus SqliteFightStore::open(const std::string& path, std::unique_ptr<FightStore>& store) {
  if (kindOfFightFile(path) == StoreStatus::missing) {
    if (const StoreStatus created = createWhole(path); created != StoreStatus::ok) return created;
  }
  return opened(path, Access::addHits, store);
}

StoreStatus SqliteFightStore::openExisting(const std::string& path, std::unique_ptr<FightStore>& store) {
  return opened(path, Access::takeBack, store);
}

StoreStatus SqliteFightStore::openToRead(const std::string& path, std::unique_ptr<FightStore>& store) {
  return opened(path, Access::read, store);
}

// Opened to read and write even to look, but without creating, where this user may write beside
// it: the last connection to close a fight in WAL mode then takes its -wal and -shm files away,
// which a read-only one cannot. Where this user may not, a look creates nothing.
// A file of two names is refused before SQLite opens it, and a path that names another file once
// it is open; each write checks the path again (begin).
StoreStatus SqliteFightStore::opened(const std::string& path, Access access, std::unique_ptr<FightStore>& store) {
  if (const StoreStatus kind = kindOfFightFile(path); kind != StoreStatus::ok) return kind;
  const std::optional<FightFileIdentity> file = fightFileIdentity(path);
  if (!file) return StoreStatus::cannotWrite;
  if (file->names > 1) return StoreStatus::linked;
  sqlite3* db = nullptr;
  std::unique_ptr<ReadLock> lock;
  const int result = access == Access::read && !canWriteBeside(path)
                         ? openedToLook(path, db, lock)
                         : sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::unique_ptr<SqliteFightStore> made(new SqliteFightStore(db, path));
  made->lock_ = std::move(lock);
  if (result != SQLITE_OK) {
    const StoreStatus status = access == Access::read ? readFailure(result) : failure(result);
    return access == Access::read && status == StoreStatus::cannotWrite ? StoreStatus::forbidden : status;
  }
  made->file_ = *file;
  if (const StoreStatus same = made->sameFile(); same != StoreStatus::ok) return same;
  StoreStatus status = made->prepare(access);
  // A look writes nothing: where SQLite would need to, beside a log this user may not index, say,
  // what stands in the way is this user's rights.
  if (access == Access::read && status == StoreStatus::cannotWrite) status = StoreStatus::forbidden;
  if (status != StoreStatus::ok) return status;
  // What a killed maker of a file beside it left; a look leaves the folder as it is.
  if (access != Access::read) clearFightLeftovers(path);
  store = std::move(made);
  return StoreStatus::ok;
}

StoreStatus SqliteFightStore::sameFile() const {
  const std::optional<FightFileIdentity> now = fightFileIdentity(path_);
  if (!now || !now->sameFile(file_)) return StoreStatus::replaced;
  return now->names > 1 ? StoreStatus::linked : StoreStatus::ok;
}

// Reads who made the file and checks all of it before anything writes to it: even the switch to
// WAL rewrites its header.
StoreStatus SqliteFightStore::prepare(Access access) {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  std::int64_t application = 0, version = 0, objects = 0;
  int result = retried([&] { return identity(db_, application, version, objects); });
  if (result != SQLITE_OK) return readFailure(result);
  const bool empty = application == 0 && objects == 0;
  if (application != kApplicationId && !empty) return StoreStatus::notAFight;
  if (application == kApplicationId && version > kSchemaVersion) return StoreStatus::newerVersion;
  // The fight's id without a version is no file this program writes (both come in the
  // transaction that makes the schema): a fight's tables read into a new file, or an id set by
  // hand. Every mode refuses it alike, since nothing tells which version its tables are of.
  if (application == kApplicationId && version < 1) return StoreStatus::damaged;
  keepsSums_ = version >= 3;
  keysNames_ = version >= 4;
  if (empty && access != Access::addHits) {
    empty_ = true;
    return StoreStatus::ok;
  }
  if (!empty) {
    // One read transaction, so that the whole check is of one moment.
    result = retried([&] { return execute(db_, "BEGIN"); });
    if (result == SQLITE_OK) result = verified(db_, keepsSums_, keysNames_, version >= 5, version >= kNamesInNfc);
    execute(db_, "COMMIT");
    if (result != SQLITE_OK) return readFailure(result);
  }
  if (access == Access::read) return StoreStatus::ok;
  if (sqlite3_db_readonly(db_, "main") == 1) return StoreStatus::cannotWrite;

  if (empty || version < kSchemaVersion) {
    // Created or brought up to date in one transaction, looked at again inside it: another
    // terminal may have done it meanwhile.
    if (const StoreStatus begun = begin(); begun != StoreStatus::ok) return begun;
    result = identity(db_, application, version, objects);
    if (result != SQLITE_OK) {
      rollback();
      return failure(result);
    }
    if (application != kApplicationId && (application != 0 || objects != 0)) {
      rollback();
      return StoreStatus::notAFight;
    }
    if (application == kApplicationId && version < 1) {
      rollback();
      return StoreStatus::damaged;
    }
    if (application == 0 || version < kSchemaVersion) result = createSchema(db_, application == 0 ? 0 : version);
    if (result != SQLITE_OK) {
      rollback();
      return failure(result);
    }
    if (const StoreStatus committed = commit(); committed != StoreStatus::ok) return committed;
  }
  keepsSums_ = true;
  keysNames_ = true;
  // WAL: a reader never waits for a writer; a hit is on disk when its commit returns.
  result = retried([&] {
    Statement statement(db_, "PRAGMA journal_mode = WAL");
    const int stepped = statement.step();
    return stepped == SQLITE_ROW ? SQLITE_OK : stepped;
  });
  if (result != SQLITE_OK) return failure(result);
  result = execute(db_, "PRAGMA synchronous = FULL");
  if (result != SQLITE_OK) return failure(result);
  // A write begun and given up, so that a hit or an undo this user could not save is refused now,
  // before its first question: the file may be writable where its log or the log's index is not
  // (left by another user's look, say).
  if (const StoreStatus probed = begin(); probed != StoreStatus::ok) return probed;
  rollback();
  return StoreStatus::ok;
}
// Inside the write lock, the path is looked at again: a file renamed over it or a second name
// given to it meanwhile is refused rather than written where no other terminal sees it.
StoreStatus SqliteFightStore::begin() {
  const int result = retried([&] { return execute(db_, "BEGIN IMMEDIATE"); });
  if (result != SQLITE_OK) return failure(result);
  const StoreStatus same = sameFile();
  if (same == StoreStatus::ok) return same;
  rollback();
  // The write-ahead log goes by the path's name, so a file renamed over it would be read with
  // this file's pages in it: they are copied back into this one and the log emptied.
  if (same == StoreStatus::replaced) execute(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
  return same;
}

StoreStatus SqliteFightStore::commit() {
  const int result = retried([&] { return execute(db_, "COMMIT"); });
  if (result == SQLITE_OK) return StoreStatus::ok;
  rollback();
  return failure(result);
}

void SqliteFightStore::rollback() {
  if (sqlite3_get_autocommit(db_) == 0) execute(db_, "ROLLBACK");
}


StoreStatus SqliteFightStore::combatants(std::vector<CombatantSummary>& list) {
  list.clear();
  if (empty_) return StoreStatus::ok;
  // One read transaction: an older file's sums and its combatants of one moment.
  if (const int begun = execute(db_, "BEGIN"); begun != SQLITE_OK) return readFailure(begun);
  auto done = [&](int result) {
    execute(db_, "COMMIT");
    return result == SQLITE_OK || result == SQLITE_DONE ? StoreStatus::ok : readFailure(result);
  };
  std::map<std::int64_t, Sums> summed;
  if (!keepsSums_) {
    if (const int result = summedFromHits(db_, std::nullopt, summed); result != SQLITE_OK) return done(result);
  }
  Statement people(db_,
                   "SELECT id, name, strength, toughness, absorb1, absorb2, absorb3, absorb4, absorb5, absorb6,"
                   " absorb7" + (keepsSums_ ? ", " + std::string(kSumColumns) : std::string()) +
                       " FROM combatant ORDER BY id");
  int result = SQLITE_OK;
  while ((result = people.step()) == SQLITE_ROW) {
    CombatantSummary summary;
    Combatant& c = summary.combatant;
    c.id = people.integer(0);
    c.name = people.text(1);
    readDefender(people, 2, c);
    const Sums sums = keepsSums_ ? sumsAt(people, 11) : summed[c.id];
    summary.hits = sums.hits;
    summary.tally = sums.tally;
    summary.brokenBones = sums.bones;
    summary.severedParts = sums.severed;
    if (people.damaged() || nameFault(c.name) != TextFault::none) return done(kDamaged);
    list.push_back(std::move(summary));
  }
  return done(result);
}

StoreStatus SqliteFightStore::find(const std::string& name, std::optional<Combatant>& found) {
  found.reset();
  if (empty_) return StoreStatus::ok;
  // By the key of the name; the name as typed first, where a file of an earlier version holds
  // two that differ only in case. A file older than that is read by the name itself.
  Statement statement(db_,
                      "SELECT id, strength, toughness, absorb1, absorb2, absorb3, absorb4, absorb5, absorb6, absorb7,"
                      " name FROM combatant WHERE " +
                          std::string(keysNames_ ? "name_key = ?2" : "name = ?1") + " ORDER BY name = ?1 DESC, id LIMIT 1");
  const std::string typed = normalName(name);
  statement.bind(1, std::string_view(typed));
  if (keysNames_) statement.bind(2, std::string_view(nameKey(name)));
  const int result = statement.step();
  if (result == SQLITE_DONE) return StoreStatus::ok;
  if (result != SQLITE_ROW) return readFailure(result);
  Combatant c;
  c.id = statement.integer(0);
  c.name = statement.text(10);
  readDefender(statement, 1, c);
  if (statement.damaged()) return StoreStatus::damaged;
  found = std::move(c);
  return StoreStatus::ok;
}

namespace {

void bindCombatant(Statement& statement, const Combatant& c) {
  statement.bind(1, std::string_view(c.name)).bind(2, std::int64_t(c.strength)).bind(3, std::int64_t(c.toughness));
  for (int area = 0; area < 7; ++area) {
    const auto& absorption = c.absorption[std::size_t(area)];
    statement.bind(4 + area, absorption ? std::optional<std::int64_t>(*absorption) : std::nullopt);
  }
}

}  // namespace

StoreStatus SqliteFightStore::add(Combatant& combatant, bool& existed) {
  existed = false;
  if (!storableCombatant(combatant)) return StoreStatus::failed;  // what it would not read back
  if (const StoreStatus begun = begin(); begun != StoreStatus::ok) return begun;
  std::optional<Combatant> stored;
  StoreStatus status = find(combatant.name, stored);
  if (status == StoreStatus::ok && stored) {
    rollback();
    combatant = *stored;
    existed = true;
    return StoreStatus::ok;
  }
  if (status != StoreStatus::ok) {
    rollback();
    return status;
  }
  // Every column given, its sums too: the file's own defaults are input like its rows, and a file
  // whose schema says otherwise must not give a new combatant counts it has no rows for.
  Statement insert(db_,
                   "INSERT INTO combatant(name, strength, toughness, absorb1, absorb2, absorb3, absorb4, absorb5,"
                   " absorb6, absorb7, name_key, hits, trauma, pain, bleed_rate, broken_bones, severed_parts,"
                   " wound_lines) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, 0, '0', '0', '0', 0, 0, 0)");
  bindCombatant(insert, combatant);
  insert.bind(11, std::string_view(nameKey(combatant.name)));
  const int result = insert.step();
  if (result != SQLITE_DONE) {
    rollback();
    return failure(result);
  }
  combatant.id = sqlite3_last_insert_rowid(db_);
  return commit();
}

StoreStatus SqliteFightStore::change(const Combatant& combatant) {
  if (!storableCombatant(combatant)) return StoreStatus::failed;
  if (const StoreStatus begun = begin(); begun != StoreStatus::ok) return begun;
  Statement update(db_,
                   "UPDATE combatant SET name = ?1, strength = ?2, toughness = ?3, absorb1 = ?4, absorb2 = ?5,"
                   " absorb3 = ?6, absorb4 = ?7, absorb5 = ?8, absorb6 = ?9, absorb7 = ?10 WHERE id = ?11");
  bindCombatant(update, combatant);
  update.bind(11, combatant.id);
  const int result = update.step();
  if (result != SQLITE_DONE) {
    rollback();
    return failure(result);
  }
  if (sqlite3_changes(db_) == 0) {  // removed since it was picked: nobody to change
    rollback();
    return StoreStatus::gone;
  }
  return commit();
}

StoreStatus SqliteFightStore::save(const NewHit& hit, std::int64_t& number) {
  // Only what it reads back: a hit it would refuse is not saved at all.
  if (!storableHit(hit)) return StoreStatus::failed;
  if (const StoreStatus begun = begin(); begun != StoreStatus::ok) return begun;
  auto failed = [&](int result) {
    rollback();
    return failure(result);
  };
  bool there = false;
  if (const int result = present(db_, hit.combatant, there); result != SQLITE_OK) return failed(result);
  if (!there) {  // removed, or emptied away with a new fight, while the hit was asked
    rollback();
    return StoreStatus::gone;
  }
  Statement insert(db_,
                   "INSERT INTO hit(combatant, seed, sub_area, total_damage, reduced_damage, trauma, pain,"
                   " bleed_rate, knockback_kind, knockback_metres, record, abridged)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
  insert.bind(1, hit.combatant)
      .bind(2, hit.seed ? std::optional<std::int64_t>(*hit.seed) : std::nullopt)
      .bind(3, std::int64_t(hit.subArea))
      .bind(4, hit.totalDamage)
      .bind(5, hit.reducedDamage)
      .bind(6, std::string_view(decimalText(hit.tally.trauma)))
      .bind(7, std::string_view(decimalText(hit.tally.pain)))
      .bind(8, std::string_view(decimalText(hit.tally.bleedRate)))
      .bind(9, std::int64_t(hit.knockbackKind))
      .bind(10, hit.knockbackMetres)
      .bind(11, std::string_view(hit.record))
      .bind(12, std::int64_t(hit.abridged));
  if (const int result = insert.step(); result != SQLITE_DONE) return failed(result);
  const std::int64_t id = sqlite3_last_insert_rowid(db_);
  Sums sums;
  if (const int result = sumsOf(db_, true, hit.combatant, sums); result != SQLITE_OK) return failed(result);
  if (!addHit(sums, hit)) return failed(kDamaged);
  if (const int result = keepSums(db_, hit.combatant, sums); result != SQLITE_OK) return failed(result);
  Statement bone(db_, "INSERT INTO bone(hit, sub_area, name) VALUES (?1, ?2, ?3)");
  for (const auto& [subArea, name] : hit.bones) {
    bone.bind(1, id).bind(2, std::int64_t(subArea)).bind(3, std::string_view(name));
    if (const int result = bone.step(); result != SQLITE_DONE) return failed(result);
    bone.reset();
  }
  Statement severed(db_, "INSERT INTO severed(hit, sub_area) VALUES (?1, ?2)");
  for (SubArea subArea : hit.severed) {
    severed.bind(1, id).bind(2, std::int64_t(subArea));
    if (const int result = severed.step(); result != SQLITE_DONE) return failed(result);
    severed.reset();
  }
  Statement wound(db_, "INSERT INTO wound(hit, text, count) VALUES (?1, ?2, ?3)");
  for (const auto& [text, count] : hit.wounds) {
    wound.bind(1, id).bind(2, std::string_view(text)).bind(3, count);
    if (const int result = wound.step(); result != SQLITE_DONE) return failed(result);
    wound.reset();
  }
  const StoreStatus committed = commit();
  if (committed == StoreStatus::ok) number = id;
  return committed;
}

StoreStatus SqliteFightStore::undoLast(std::int64_t combatant, std::optional<UndoneHit>& undone,
                                 std::optional<std::int64_t> onlyHit) {
  undone.reset();
  if (empty_) return StoreStatus::gone;
  if (const StoreStatus begun = begin(); begun != StoreStatus::ok) return begun;
  bool there = false;
  if (const int result = present(db_, combatant, there); result != SQLITE_OK || !there) {
    rollback();
    return result != SQLITE_OK ? failure(result) : StoreStatus::gone;
  }
  Statement last(db_,
                 "SELECT id, sub_area, total_damage, trauma, pain, bleed_rate FROM hit WHERE combatant = ?1"
                 " ORDER BY id DESC LIMIT 1");
  last.bind(1, combatant);
  int result = last.step();
  if (result == SQLITE_DONE) {
    rollback();
    return StoreStatus::ok;
  }
  if (result != SQLITE_ROW) {
    rollback();
    return failure(result);
  }
  UndoneHit hit{.hit = last.integer(0),
                .subArea = SubArea(last.between(1, kLeastHitSubArea, kMostHitSubArea)),
                .totalDamage = last.between(2, -kMostDamage, kMostDamage),
                .tally = hitTallyAt(last, 3)};
  if (onlyHit && hit.hit != *onlyHit && !last.damaged()) {  // another terminal struck meanwhile
    rollback();
    return StoreStatus::ok;
  }
  Sums sums;
  if (last.damaged()) result = kDamaged;
  else if ((result = sumsOf(db_, true, combatant, sums)) == SQLITE_OK &&
           !addChecked(sums.tally, addedToState(hit.tally), true)) {
    result = kDamaged;
  }
  if (result != SQLITE_OK) {
    rollback();
    return failure(result);
  }
  // Each count less the rows its deletion takes.
  for (auto [sql, count] : {std::pair{"DELETE FROM bone WHERE hit = ?1", &sums.bones},
                            std::pair{"DELETE FROM severed WHERE hit = ?1", &sums.severed},
                            std::pair{"DELETE FROM wound WHERE hit = ?1", &sums.woundLines},
                            std::pair{"DELETE FROM hit WHERE id = ?1", &sums.hits}}) {
    Statement remove(db_, sql);
    remove.bind(1, hit.hit);
    if ((result = remove.step()) != SQLITE_DONE) {
      rollback();
      return failure(result);
    }
    *count -= sqlite3_changes(db_);
    if (*count < 0) {  // the kept count was short of the rows
      rollback();
      return StoreStatus::damaged;
    }
  }
  if ((result = keepSums(db_, combatant, sums)) != SQLITE_OK) {
    rollback();
    return failure(result);
  }
  const StoreStatus committed = commit();
  if (committed == StoreStatus::ok) undone = hit;
  return committed;
}

StoreStatus SqliteFightStore::runningState(std::int64_t combatant, WoundsListed listed, RunningState& state) {
  state = {};
  if (empty_) return StoreStatus::gone;
  // One read transaction, so that the state is of one moment even while others add hits.
  if (const int begun = execute(db_, "BEGIN"); begun != SQLITE_OK) return readFailure(begun);
  auto done = [&](int result) {
    execute(db_, "COMMIT");
    return result == SQLITE_OK || result == SQLITE_DONE ? StoreStatus::ok : readFailure(result);
  };
  bool there = false;
  int result = present(db_, combatant, there);
  if (result != SQLITE_OK) return done(result);
  if (!there) {
    execute(db_, "COMMIT");
    return StoreStatus::gone;
  }
  Sums sums;
  result = sumsOf(db_, keepsSums_, combatant, sums);
  if (result != SQLITE_OK) return done(result);
  state.hits = sums.hits;
  state.tally = sums.tally;
  Statement last(db_,
                 "SELECT id, knockback_kind, knockback_metres FROM hit WHERE combatant = ?1 ORDER BY id DESC LIMIT 1");
  last.bind(1, combatant);
  std::optional<std::int64_t> lastHit;
  if ((result = last.step()) == SQLITE_ROW) {
    lastHit = last.integer(0);
    state.lastKnockback = StoredKnockback{*lastHit, int(last.between(1, 0, kMostKnockbackKind)), last.between(2, 0, kMostDamage)};
    if (last.damaged()) return done(kDamaged);
  } else if (result != SQLITE_DONE) {
    return done(result);
  }
  // In the order of the hits, and of the rows within each hit: their order of coming up.
  Statement bones(db_,
                  "SELECT bone.hit, bone.sub_area, bone.name FROM hit JOIN bone ON bone.hit = hit.id"
                  " WHERE hit.combatant = ?1 ORDER BY hit.id, bone.rowid");
  bones.bind(1, combatant);
  while ((result = bones.step()) == SQLITE_ROW) {
    state.bones.push_back({bones.integer(0), SubArea(bones.between(1, kFirstSubArea, kLastSubArea)), bones.text(2)});
    if (textFault(state.bones.back().bone) != TextFault::none) return done(kDamaged);
  }
  if (bones.damaged()) return done(kDamaged);
  if (result != SQLITE_DONE) return done(result);
  Statement severed(db_,
                    "SELECT severed.hit, severed.sub_area FROM hit JOIN severed ON severed.hit = hit.id"
                    " WHERE hit.combatant = ?1 ORDER BY hit.id, severed.rowid");
  severed.bind(1, combatant);
  while ((result = severed.step()) == SQLITE_ROW) {
    state.severed.push_back({severed.integer(0), SubArea(severed.between(1, kFirstSubArea, kLastSubArea))});
  }
  if (severed.damaged()) return done(kDamaged);
  if (result != SQLITE_DONE) return done(result);
  if (listed == WoundsListed::ofTheLastHit && !lastHit) return done(SQLITE_DONE);
  Statement wounds(db_, listed == WoundsListed::ofEveryHit
                            ? "SELECT wound.hit, wound.text, wound.count FROM hit JOIN wound ON wound.hit = hit.id"
                              " WHERE hit.combatant = ?1 ORDER BY hit.id, wound.rowid"
                            : "SELECT hit, text, count FROM wound WHERE hit = ?1 ORDER BY rowid");
  wounds.bind(1, listed == WoundsListed::ofEveryHit ? combatant : *lastHit);
  while ((result = wounds.step()) == SQLITE_ROW) {
    state.wounds.push_back({wounds.integer(0), wounds.text(1), wounds.between(2, 1, kMostRows)});
    if (textFault(state.wounds.back().text) != TextFault::none) return done(kDamaged);
  }
  if (wounds.damaged()) return done(kDamaged);
  if (listed == WoundsListed::ofTheLastHit) {
    state.woundsNotListed = sums.woundLines - std::int64_t(state.wounds.size());
    if (state.woundsNotListed < 0) return done(kDamaged);  // the kept count was short of the rows
  }
  return done(result);
}

StoreStatus SqliteFightStore::lastHit(std::int64_t combatant, std::optional<UndoneHit>& last) {
  last.reset();
  if (empty_) return StoreStatus::gone;
  // One read transaction: the combatant there, and its last hit, of one moment.
  if (const int begun = execute(db_, "BEGIN"); begun != SQLITE_OK) return readFailure(begun);
  auto done = [&](StoreStatus status) {
    execute(db_, "COMMIT");
    return status;
  };
  bool there = false;
  if (const int result = present(db_, combatant, there); result != SQLITE_OK) return done(failure(result));
  if (!there) return done(StoreStatus::gone);
  Statement row(db_,
                "SELECT id, sub_area, total_damage, trauma, pain, bleed_rate FROM hit WHERE combatant = ?1"
                " ORDER BY id DESC LIMIT 1");
  row.bind(1, combatant);
  const int result = row.step();
  if (result == SQLITE_DONE) return done(StoreStatus::ok);
  if (result != SQLITE_ROW) return done(failure(result));
  UndoneHit hit{.hit = row.integer(0),
                .subArea = SubArea(row.between(1, kLeastHitSubArea, kMostHitSubArea)),
                .totalDamage = row.between(2, -kMostDamage, kMostDamage),
                .tally = hitTallyAt(row, 3)};
  if (row.damaged()) return done(StoreStatus::damaged);
  last = hit;
  return done(StoreStatus::ok);
}

StoreStatus SqliteFightStore::remove(std::int64_t combatant) {
  // Deleted rows are overwritten, so the file keeps nothing of the combatant.
  if (const int result = execute(db_, "PRAGMA secure_delete = ON"); result != SQLITE_OK) return failure(result);
  if (const StoreStatus begun = begin(); begun != StoreStatus::ok) return begun;
  bool there = false;
  if (const int result = present(db_, combatant, there); result != SQLITE_OK || !there) {
    rollback();
    return result != SQLITE_OK ? failure(result) : StoreStatus::gone;
  }
  for (const char* sql : {"DELETE FROM bone WHERE hit IN (SELECT id FROM hit WHERE combatant = ?1)",
                          "DELETE FROM severed WHERE hit IN (SELECT id FROM hit WHERE combatant = ?1)",
                          "DELETE FROM wound WHERE hit IN (SELECT id FROM hit WHERE combatant = ?1)",
                          "DELETE FROM hit WHERE combatant = ?1", "DELETE FROM combatant WHERE id = ?1"}) {
    Statement remove(db_, sql);
    remove.bind(1, combatant);
    if (const int result = remove.step(); result != SQLITE_DONE) {
      rollback();
      return failure(result);
    }
  }
  const StoreStatus committed = commit();
  // The pages as they were stay in the write-ahead log until it is copied back: done at once
  // where no other terminal reads, else later by SQLite itself.
  if (committed == StoreStatus::ok) execute(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
  return committed;
}

StoreStatus SqliteFightStore::startAnew(std::string& keptAs) {
  // The copy is made whole under a name of its own and read back, then given its name inside the
  // transaction that empties the fight, where no other terminal can change it. The copy and the
  // emptying cannot share that transaction (VACUUM INTO stands outside one): the fight is emptied
  // only where no other terminal changed it since the copy, else copied again.
  // The hits' numbers start again; the combatants' ids go on, so that another terminal's hit on
  // a combatant of the fight before is refused, never given to one of the new fight.
  for (int tries = 0; tries < 5; ++tries) {
    std::int64_t copied = 0;
    if (const int result = dataVersion(copied); result != SQLITE_OK) return failure(result);
    {
      // Finished before the copy, which no statement under way may stand beside.
      Statement people(db_, "SELECT count(*) FROM combatant");
      if (const int result = people.step(); result != SQLITE_ROW) return failure(result);
      if (people.integer(0) == 0) {  // another terminal began a new fight meanwhile: nothing to keep
        keptAs.clear();
        return StoreStatus::ok;
      }
    }
    const std::unique_ptr<MadeFightFile> copy = madeBesideFight(path_);
    if (!copy) return StoreStatus::cannotWrite;
    Statement vacuum(db_, "VACUUM INTO ?1");
    vacuum.bind(1, std::string_view(copy->path()));
    if (const int result = vacuum.step(); result != SQLITE_DONE) return failure(result);
    if (const StoreStatus checked = checkedFightCopy(copy->path()); checked != StoreStatus::ok) return checked;
    if (!copy->sync()) return StoreStatus::failed;
    if (const StoreStatus begun = begin(); begun != StoreStatus::ok) return begun;
    std::int64_t now = 0;
    int result = dataVersion(now);
    if (result == SQLITE_OK && now != copied) {
      rollback();
      continue;
    }
    // The name asked for, or the next free one where another terminal's copy took it.
    FightNaming naming = FightNaming::taken;
    for (int names = 0; result == SQLITE_OK && naming == FightNaming::taken && names < 1000; ++names) {
      if (names > 0) keptAs = keptCopyPath(path_);
      naming = copy->nameAs(keptAs);
    }
    if (result == SQLITE_OK && naming != FightNaming::named) result = SQLITE_CANTOPEN;
    for (const char* sql : {"DELETE FROM bone", "DELETE FROM severed", "DELETE FROM wound", "DELETE FROM hit",
                            "DELETE FROM combatant", "DELETE FROM sqlite_sequence WHERE name = 'hit'"}) {
      if (result == SQLITE_OK) result = execute(db_, sql);
    }
    StoreStatus status = result == SQLITE_OK ? commit() : failure(result);
    if (result != SQLITE_OK) rollback();
    // A copy named but a fight not emptied: the fight is as it was, and no copy is kept.
    if (status != StoreStatus::ok && naming == FightNaming::named) removeFile(keptAs);
    return status;
  }
  return StoreStatus::failed;
}

int SqliteFightStore::dataVersion(std::int64_t& version) {
  Statement row(db_, "PRAGMA data_version");
  const int result = row.step();
  if (result != SQLITE_ROW) return result;
  version = row.integer(0);
  return SQLITE_OK;
}

}  // namespace skada
