// libFuzzer target: arbitrary bytes as a fight's file, run through the program's own command line
// in process, as a game master would: --status, --status --json, a hit, and --undo NAME.
//
// The input: four bytes that choose, then the typed answers of the hit, then the file.
//   byte 0  bits 0-1  what lies at the path: 0 or 1 the file, 2 nothing, 3 a folder
//           bit 2     own dice (--manual-dice) instead of --seed
//           bit 3     "Vad nu?" answered with an undo first (2), then the end (4)
//           bits 4-5  the combatant struck: 0 or 3 by its number, 1 by its name, 2 a new name
//           bits 6-7  what a second terminal does on the same file while the hit's terminal waits
//                     for an answer: 0 nothing, 1 a hit on the combatant struck (by name), 2
//                     --undo of that name, 3 its removal in the loop (the seed odd) or --new-fight
//   byte 1  which combatant; byte 2 the seed, and (bits 3-7) before which of the hit's
//           terminal's questions (from 0) the second terminal acts
//   byte 3  the length of the answers: lines, each typed at the hit's next question (at most
//           five bytes a line, so no damage reaches the millions that take seconds to report)
//   the rest: the file's bytes
//
// Besides the sanitizers' findings, each run must satisfy (the invariant's name in brackets):
// - [plain-output] nothing the program prints holds a control byte but the line break, DEL, a C1
//   control, or anything but UTF-8;
// - [look-writes] a look (--status, with or without --json) leaves the folder as it found it,
//   byte for byte, side files included;
// - [refusal-writes] a run that refuses the file (a status of 3 or more, but 7, nothing to undo)
//   leaves the folder as it found it, unless it said a hit was saved first;
// - [json-schema] --status --json prints one line, one document that fits the schema file's fight
//   state; [modes-agree] it refuses where --status refuses, and only there;
// - what the program wrote it reads back: [read-back] where the fight was readable before, it is
//   after a saved hit and after its undo; [undo-saved-hit] the hit just saved can be undone, in
//   the loop or by name, where no second terminal acted after it was saved; [undo-restores] a
//   hit and its undo on a combatant already in the fight leave its --status --json as it was
//   (where the run saved that hit alone and no second terminal acted; a file of version 4 or
//   earlier with the names it keeps once brought up to date, in NFC and some with a number);
// - [hit-on-named] a hit a screen says it saved is in the file at once, under that number, held
//   by the combatant the screen named, on either terminal.
// The second terminal's runs are held to the checks of every run; a refusal of the first run is
// not held to leave the folder as it found it where the second acted in it.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "folder_snapshot.hpp"
#include "game_master.hpp"
#include "plain_text.hpp"
#include "program/command_line.hpp"
#include "program/fight.hpp"
#include "schema_check.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using skada::fuzzing::FolderSnapshot;
using skada::fuzzing::GameMaster;
using skada::fuzzing::KeptSink;
using skada::fuzzing::unplain;

constexpr std::size_t kHeader = 4;
constexpr std::size_t kLongestAnswer = 5;

enum class Place { file, nothing, folder };
enum class Pick { byNumber, byName, newName };
enum class Other { nothing, hit, undo, removeOrAnew };

struct Layout {
  Place place = Place::file;
  bool ownDice = false;
  bool undoInTheLoop = false;
  Pick pick = Pick::byNumber;
  Other other = Other::nothing;
  int otherAt = 0;
  std::uint8_t which = 0;
  std::uint8_t seed = 0;
  std::vector<std::string> answers;
  std::string_view file;
};

Layout layoutOf(std::string_view bytes) {
  auto at = [&](std::size_t i) { return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : std::uint8_t(0); };
  Layout layout;
  const std::uint8_t choice = at(0);
  layout.place = (choice & 3) == 2 ? Place::nothing : (choice & 3) == 3 ? Place::folder : Place::file;
  layout.ownDice = (choice & 4) != 0;
  layout.undoInTheLoop = (choice & 8) != 0;
  layout.pick = ((choice >> 4) & 3) == 1 ? Pick::byName : ((choice >> 4) & 3) == 2 ? Pick::newName : Pick::byNumber;
  layout.other = Other(choice >> 6);
  layout.which = at(1);
  layout.seed = at(2);
  layout.otherAt = at(2) >> 3;
  const std::string_view rest = bytes.substr(std::min(bytes.size(), kHeader));
  const std::string_view answers = rest.substr(0, std::min<std::size_t>(at(3), rest.size()));
  layout.file = rest.substr(answers.size());
  for (std::size_t from = 0; from < answers.size();) {
    const std::size_t end = std::min(answers.find('\n', from), answers.size());
    layout.answers.emplace_back(answers.substr(from, std::min(end - from, kLongestAnswer)));
    from = end + 1;
  }
  return layout;
}

// The folder of one input's fight, in memory where the system has one: made for the input and
// taken away after it (libFuzzer ends a process without the handlers of atexit).
fs::path currentFolder;

// Ends the run; its fight's folder goes with it, which an abort would leave behind.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "fight fuzzer: %s\n", what.c_str());
  std::error_code ignored;
  if (!currentFolder.empty()) fs::remove_all(currentFolder, ignored);
  std::abort();
}

// A broken invariant, by its name: fails the run, unless SKADA_FIGHT_FUZZ_TOLERATE lists the name
// (comma-separated), which lets a run look past a fault known and not yet mended.
void broken(std::string_view invariant, const std::string& what) {
  const char* tolerated = std::getenv("SKADA_FIGHT_FUZZ_TOLERATE");
  const std::string list = "," + std::string(tolerated != nullptr ? tolerated : "") + ",";
  if (list.find("," + std::string(invariant) + ",") != std::string::npos) return;
  fail("[" + std::string(invariant) + "] " + what);
}

class FightFolder {
 public:
  FightFolder() {
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path(error);
    std::string name = (base / "skada-fight-fuzz-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) {
      std::perror("fight fuzzer: cannot make a folder for the fight");
      std::abort();
    }
    currentFolder = name;
  }
  ~FightFolder() {
    std::error_code ignored;
    fs::remove_all(currentFolder, ignored);
  }
  FightFolder(const FightFolder&) = delete;
  FightFolder& operator=(const FightFolder&) = delete;
};

const fs::path& folder() { return currentFolder; }

const skada::fuzzing::SchemaCheck& fightSchema() {
  static const skada::fuzzing::SchemaCheck check = [] {
    std::ifstream in(SKADA_RECORD_SCHEMA);
    json schema = json::parse(in, nullptr, false);
    if (schema.is_discarded()) fail("cannot read the schema " SKADA_RECORD_SCHEMA);
    return skada::fuzzing::SchemaCheck(std::move(schema), "fight");
  }();
  return check;
}

// The first column of each row `query` gives of the file opened as `uri` with `flags`; none where
// that fails.
std::vector<std::string> textsOf(const char* uri, int flags, const char* query) {
  std::vector<std::string> names;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(uri, &db, flags, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        names.emplace_back(text != nullptr ? std::string(text, std::size_t(sqlite3_column_bytes(statement, 0))) : "");
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return names;
}

// The names of the fight's combatants in the order the program lists them (or what `query` asks),
// read without a change to the file or beside it (an immutable, read-only look).
std::vector<std::string> namesIn(const fs::path& path, const char* query = "SELECT name FROM combatant ORDER BY id") {
  const std::string uri = "file:" + path.string() + "?immutable=1";
  return textsOf(uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, query);
}

// The same names as any reader sees the file now, its write-ahead log included (while the hit's
// terminal has it open); none where that fails.
std::vector<std::string> namesNow(const fs::path& path) {
  return textsOf(path.c_str(), SQLITE_OPEN_READONLY, "SELECT name FROM combatant ORDER BY id");
}

// Who holds hit `number` in the file now: whether SQLite could read it (the other checks judge a
// file it cannot), whether there is such a hit, and its combatant's name (none for a hit that
// belongs to no combatant).
struct Holder {
  bool read = false;
  std::optional<std::string> name;
  bool found = false;
};
Holder holderOf(const fs::path& path, std::int64_t number) {
  Holder holder;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT combatant.name FROM hit LEFT JOIN combatant ON combatant.id = hit.combatant"
                               " WHERE hit.id = ?1", -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_int64(statement, 1, number);
      const int step = sqlite3_step(statement);
      holder.read = step == SQLITE_ROW || step == SQLITE_DONE;
      holder.found = step == SQLITE_ROW;
      if (holder.found && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        holder.name = std::string(text, std::size_t(sqlite3_column_bytes(statement, 0)));
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return holder;
}

struct Run {
  int status = 0;
  KeptSink out;
  KeptSink err;
  std::string struck;  // a hit's combatant as typed
  bool confirmedUndo = false;
};

bool refused(int status) { return status >= skada::kExitNotAFight && status != skada::kExitNothingToUndo; }

// What a hit's game master answers, and what the harness looks at before each answer.
struct Answers {
  std::string combatant;
  std::vector<std::string> lines;
  bool undoFirst = false;
  std::vector<std::string> whatNext;
  bool endAtTheSecondList = false;
  GameMaster::Look look;
};

// How many runs of a second terminal have acted on the file so far.
int secondTerminalRuns = 0;

// One command line through the program's entry, the game master answering any question; then
// the checks every run must pass.
Run runCommand(const std::string& mode, std::vector<std::string> arguments, const Answers& answers = {}) {
  Run run;
  GameMaster gameMaster(run.out, answers.combatant, answers.lines, answers.undoFirst, answers.whatNext);
  if (answers.look) gameMaster.onEachQuestion(answers.look);
  if (answers.endAtTheSecondList) gameMaster.endAtTheSecondList();
  const skada::ProgramStreams streams{gameMaster, run.out, run.err, std::string_view()};
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  const FolderSnapshot before = skada::fuzzing::snapshot(folder());
  const int secondRunsBefore = secondTerminalRuns;
  run.status = skada::runProgram(views, streams, 0);
  run.struck = gameMaster.struck();
  run.confirmedUndo = gameMaster.confirmedUndo();
  if (std::getenv("SKADA_FIGHT_FUZZ_SHOW") != nullptr) {  // to read what a finding did, screen by screen
    std::fprintf(stderr, "--- %s (exit %d)\n%s--- its standard error\n%s", mode.c_str(), run.status,
                 run.out.text.c_str(), run.err.text.c_str());
  }
  if (run.status == skada::kExitUsage) fail(mode + ": the harness's command line was refused: " + run.err.text);
  for (const auto& [name, text] :
       {std::pair{"standard output", &run.out.text}, std::pair{"standard error", &run.err.text}}) {
    if (const std::string problem = unplain(*text); !problem.empty()) {
      broken("plain-output", mode + ": " + problem + " reached " + name);
    }
  }
  const bool look = mode.starts_with("--status");
  const bool saidSaved = run.out.text.find("Träffen är sparad som träff ") != std::string::npos;
  if (look || (refused(run.status) && !saidSaved && secondTerminalRuns == secondRunsBefore)) {
    const std::string changed = skada::fuzzing::firstDifference(before, skada::fuzzing::snapshot(folder()));
    if (!changed.empty()) {
      broken(look ? "look-writes" : "refusal-writes", mode + " (exit " + std::to_string(run.status) + "): " + changed);
      skada::fuzzing::restore(folder(), before);  // where the change is tolerated
    }
  }
  return run;
}

// --status --json: one document of the fight state, or a refusal; the document when there is one.
std::optional<json> statusDocument(const std::string& path, int textStatus) {
  const Run run = runCommand("--status --json", {"--fight=" + path, "--status", "--json"});
  if (run.status != textStatus && (run.status == 0 || textStatus == 0)) {
    broken("modes-agree", "--status gave exit " + std::to_string(textStatus) + " but --status --json exit " +
                              std::to_string(run.status));
  }
  if (run.status != skada::kExitDone) return std::nullopt;
  const json document = json::parse(run.out.text, nullptr, false);
  std::string problem = document.is_discarded() ? "not JSON" : fightSchema().problem(document);
  if (problem.empty() && (!run.out.text.ends_with("}\n") || run.out.text.find('\n') != run.out.text.size() - 1)) {
    problem = "not one line";
  }
  if (!problem.empty()) {
    broken("json-schema", "--status --json printed a document outside its schema: " + problem);
    return std::nullopt;
  }
  return document;
}

constexpr std::string_view kSaved = "Träffen är sparad som träff ";
constexpr std::string_view kUndone = "Ångrad: träff ";

// The number of the last hit a screen says it saved before `end`. A hit's answers may run into
// "Vad nu?" (the rest of a line answers the next question), so one run can save several hits.
std::optional<std::string> lastSaved(const std::string& text, std::size_t end = std::string::npos) {
  const std::size_t at = text.rfind(kSaved, end);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + kSaved.size();
  return text.substr(from, text.find('.', from) - from);
}

// The combatant struck by the last hit a screen says it saved before `end`, as the screen names it:
// what the game master typed at "Vem träffas?" may not be it, where the rest of a line answered.
std::string lastStruck(const std::string& text, std::size_t end = std::string::npos) {
  constexpr std::string_view kStruck = "Träffen mot ";
  const std::size_t saved = text.rfind(kSaved, end);
  const std::size_t at = saved == std::string::npos ? saved : text.rfind(kStruck, saved);
  if (at == std::string::npos) return "";
  const std::size_t from = at + kStruck.size();
  return text.substr(from, text.find('\n', from) - from);
}

std::size_t timesSaved(const std::string& text) {
  std::size_t times = 0;
  for (std::size_t at = text.find(kSaved); at != std::string::npos; at = text.find(kSaved, at + 1)) ++times;
  return times;
}

void place(const Layout& layout, const fs::path& path) {
  std::error_code error;
  if (layout.place == Place::folder) {
    fs::create_directory(path, error);
  } else if (layout.place == Place::file) {
    std::ofstream(path, std::ios::binary).write(layout.file.data(), std::streamsize(layout.file.size()));
  }
}

void fightWith(const Layout& layout) {
  const FightFolder made;
  const fs::path path = folder() / "strid.sqlite";
  place(layout, path);
  const std::string fight = "--fight=" + path.string();
  const std::vector<std::string> names = layout.place == Place::file ? namesIn(path) : std::vector<std::string>();
  const std::vector<std::string> version =
      layout.place == Place::file ? namesIn(path, "PRAGMA user_version") : std::vector<std::string>();
  // A file of version 4 or earlier brought up to date keeps its names in NFC, some with a number.
  const bool renamedOnOpen = version.size() == 1 && std::strtoll(version.front().c_str(), nullptr, 10) < 6;

  const Run status = runCommand("--status", {fight, "--status"});
  const std::optional<json> before = statusDocument(path.string(), status.status);

  Answers answers{
      .combatant = std::string(GameMaster::kNewName), .lines = layout.answers, .undoFirst = layout.undoInTheLoop};
  if (layout.pick == Pick::byNumber) {
    answers.combatant = std::to_string(names.empty() ? 1 : layout.which % names.size() + 1);
  }
  if (layout.pick == Pick::byName && !names.empty()) answers.combatant = names[layout.which % names.size()];
  std::vector<std::string> hitCommand = {fight};
  if (layout.ownDice)
    hitCommand.push_back("--manual-dice");
  else
    hitCommand.insert(hitCommand.end(), {"--seed", std::to_string(layout.seed)});
  // [hit-on-named], on either terminal, at the question after the screen said a hit was saved.
  auto checkSaved = [&path](const std::string& screen, std::string_view shown, const std::string& who) {
    if (shown.find(kSaved) == std::string_view::npos) return;
    const std::optional<std::string> number = lastSaved(screen);
    std::int64_t n = 0;
    if (!number || std::from_chars(number->data(), number->data() + number->size(), n).ec != std::errc()) {
      broken("hit-on-named", who + " said a hit was saved under no number it could read");
      return;
    }
    const std::string named = lastStruck(screen);
    const Holder holder = holderOf(path, n);
    if (!holder.read) return;  // a file SQLite cannot read now: --status judges it after the run
    if (!holder.found) {
      broken("hit-on-named",
             who + " said hit " + *number + " on " + named + " was saved; the file has no hit " + *number);
    } else if (holder.name != named) {
      broken("hit-on-named", who + ": hit " + *number + " struck at " + named + " is held by " +
                                 (holder.name ? *holder.name : std::string("no combatant")));
    }
  };
  // The second terminal acts once, before the hit's terminal's question layout.otherAt.
  bool otherActed = false;
  bool otherActedAfterSave = false;
  answers.look = [&](const std::string& screen, std::string_view shown, int asked) {
    checkSaved(screen, shown, "the hit's terminal");
    if (layout.other == Other::nothing || otherActed || asked != layout.otherAt) return;
    otherActed = true;
    otherActedAfterSave = screen.find(kSaved) != std::string::npos;
    // The combatant the hit's terminal strikes, as its screen names it; else one in the file.
    constexpr std::string_view kStruck = "Träffen mot ";
    std::string target;
    if (const std::size_t at = screen.rfind(kStruck); at != std::string::npos) {
      const std::size_t from = at + kStruck.size();
      target = screen.substr(from, screen.find('\n', from) - from);
    }
    const std::vector<std::string> now = namesNow(path);
    if (target.empty()) target = now.empty() ? std::string(GameMaster::kNewName) : now[layout.which % now.size()];
    if (target.empty() || !unplain(target).empty()) return;
    const std::string second = "a second terminal's ";
    const std::vector<std::string> cut = {"1", "1", "5", "12", "2", "40", "1", "1"};
    auto checkSecond = [&](const std::string& text, std::string_view seen, int) {
      checkSaved(text, seen, second + "hit");
    };
    const std::string seed = std::to_string(layout.seed ^ 0x5a);
    if (layout.other == Other::hit) {
      runCommand(second + "hit", {fight, "--seed", seed},
                 Answers{.combatant = target, .lines = cut, .endAtTheSecondList = true, .look = checkSecond});
    } else if (layout.other == Other::undo) {
      runCommand(second + "--undo", {fight, "--undo", target});
    } else if (layout.seed % 2 == 1) {
      const auto found = std::find(now.begin(), now.end(), target);
      std::vector<std::string> lines = cut;
      lines.insert(lines.end(), {std::to_string(found == now.end() ? 1 : found - now.begin() + 1), "1"});
      runCommand(second + "removal", {fight, "--seed", seed},
                 Answers{.combatant = target, .lines = lines, .whatNext = {"5"}, .endAtTheSecondList = true,
                         .look = checkSecond});
    } else {
      runCommand(second + "--new-fight", {fight, "--new-fight"}, Answers{.combatant = "0"});
    }
    ++secondTerminalRuns;
  };
  const Run hit = runCommand("a hit", hitCommand, answers);

  // In the loop, the undo takes back the hit saved just before it; by name, the last one saved.
  const std::size_t undoneInLoop = hit.out.text.find(kUndone);
  const std::optional<std::string> saved = lastSaved(hit.out.text, undoneInLoop);
  // The name of the combatant struck: as the screen of the saved hit names it; else as typed, or
  // the name of the number typed.
  std::string struck = saved ? lastStruck(hit.out.text, undoneInLoop) : hit.struck;
  if (!saved && !struck.empty() && struck.find_first_not_of("0123456789") == std::string::npos) {
    const std::size_t number = std::stoul(struck.substr(0, 9));
    struck = number >= 1 && number <= names.size() ? names[number - 1] : "";
  }
  const bool existing = !struck.empty() && std::find(names.begin(), names.end(), struck) != names.end();
  const bool savedOnce = timesSaved(hit.out.text) == 1;
  auto undid = [&](const Run& run) {
    return saved && run.out.text.find(std::string(kUndone) + *saved + " mot ") != std::string::npos;
  };
  // What a hit and its undo changed in the state of a combatant already in the fight: nothing.
  auto checkRestored = [&](const std::string& how) {
    const Run look = runCommand("--status", {fight, "--status"});
    const std::optional<json> after = statusDocument(path.string(), look.status);
    if (!after) broken("read-back", "a fight readable before a hit was refused after " + how);
    json restored = *before;
    if (const std::vector<std::string> now = namesIn(path); renamedOnOpen && now.size() == names.size()) {
      for (std::size_t at = 0; at < now.size() && at < restored["combatants"].size(); ++at) {
        restored["combatants"][at]["name"] = now[at];
      }
    }
    if (after && existing && savedOnce && !otherActed && *after != restored) {
      broken("undo-restores", "a hit and " + how + " changed the state: " + json::diff(restored, *after).dump());
    }
  };
  if (saved && hit.confirmedUndo && !otherActedAfterSave && !undid(hit)) {
    broken("undo-saved-hit", "a hit saved as hit " + *saved + " could not be undone in the loop (exit " +
                                 std::to_string(hit.status) + ")");
  }
  if (saved && before) {
    if (layout.undoInTheLoop && undid(hit)) {
      checkRestored("its undo in the loop");
    } else {
      const Run look = runCommand("--status", {fight, "--status"});
      if (!statusDocument(path.string(), look.status)) {
        broken("read-back", "a fight readable before a hit was refused after it saved hit " + *saved);
      }
    }
  }

  const std::string undoName = !struck.empty()  ? struck
                               : !names.empty() ? names.front()
                                                : std::string(GameMaster::kNewName);
  if (!unplain(undoName).empty() || undoName.empty()) return;  // nothing a game master could type
  const Run undo = runCommand("--undo", {fight, "--undo", undoName});
  if (saved && undoneInLoop == std::string::npos && !otherActedAfterSave) {
    if (!undid(undo) || !undo.out.text.starts_with("Ångrad: ")) {
      broken("undo-saved-hit", "the hit just saved as hit " + *saved + " could not be undone by name (exit " +
                                   std::to_string(undo.status) + ")");
    } else if (before) {
      checkRestored("its undo by name");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fightWith(layoutOf(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
