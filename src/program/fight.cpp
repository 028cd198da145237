#include "program/fight.hpp"

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "console/columns.hpp"
#include "console/console.hpp"
#include "console/escaped_controls.hpp"
#include "platform/data_folder.hpp"
#include "platform/file_system.hpp"
#include "platform/kept_copy.hpp"
#include "program/fight_looks.hpp"
#include "program/fight_loop.hpp"
#include "program/fight_options.hpp"
#include "program/fight_refusals.hpp"
#include "rules/random_source.hpp"
#include "session/fight_session.hpp"
#include "store/sqlite_store.hpp"

namespace skada {

namespace {

constexpr std::string_view kInputEnded = "skada: indata tog slut innan alla frågor var besvarade.\n";

// A fight ended by Ctrl-C or SIGTERM: what was under way and what the file keeps, on standard
// error; the status is the signal's, as a shell shows it (and main ends by the signal itself).
int interrupted(ByteSink& err, int signal, std::string_view unsaved, const std::string& path) {
  tell(err, signal == SIGINT ? "skada: striden avbröts med Ctrl-C.\n" : "skada: striden avbröts med SIGTERM.\n");
  tell(err, "skada: " + (unsaved.empty() ? std::string("allt som sparades finns kvar i ")
                                         : std::string(unsaved) + "; allt som sparades före finns kvar i ") +
                escapedControls(path) + ".\n");
  return 128 + signal;
}

}  // namespace

int runFight(CommandLine options, ProgramStreams streams, std::uint32_t clockSeed) {
  if (!options.named) {
    options.path = defaultFightPath();
    // The data folder is the program's to make, for a hit (a named file's folder is not).
    if (!options.status && !options.undo) {
      makeFolders(parentFolder(options.path));
    }
  }
  if (options.status) return showStatus(options, streams);
  if (options.undo) {  // only a fight there is: an undo neither creates a file nor writes into an empty one
    std::unique_ptr<FightStore> store;
    const StoreStatus status = SqliteFightStore::openExisting(options.path, store);
    return status == StoreStatus::ok ? undoNamed(options, streams, *store)
                                     : cannotUse(streams.err, options.path, status);
  }

  // From here on Ctrl-C and SIGTERM end the fight as the end of input does, its file closed.
  streams.in.catchInterruptions();
  const std::string shownPath = escapedControls(options.path);
  const std::string folder = parentFolder(options.path);
  const FileKind folderKind = folder.empty() ? FileKind::folder : kindOfFile(folder);
  if (folderKind == FileKind::nameTooLong || kindOfFile(options.path) == FileKind::nameTooLong) {
    return cannotUse(streams.err, options.path, StoreStatus::nameTooLong);
  }
  if (folderKind == FileKind::forbidden) return cannotUse(streams.err, options.path, StoreStatus::forbidden);
  if (folderKind != FileKind::folder) {
    tell(streams.err, "skada: mappen för " + shownPath + " finns inte.\n");
    return kExitCannotWrite;
  }
  std::unique_ptr<FightStore> store;
  if (const StoreStatus status = SqliteFightStore::open(options.path, store); status != StoreStatus::ok) {
    return cannotUse(streams.err, options.path, status);
  }

  Input in(streams.in);
  Output out(streams.out);
  Console console{in, out, streams.clearSequence};
  RandomSource random;
  random.seedRandom(options.seed.value_or(clockSeed));
  ConsoleDice dice(options.manualDice, random, console);
  // A new fight from the command line: the one in the file kept beside it, as from the loop.
  std::string notice;
  if (options.newFight) {
    std::string kept = keptCopyPath(options.path);  // or the next free name, as the store gives it
    const Outcome begun = FightSession(*store).startAnew(kept);
    if (!begun.done()) return cannotUse(streams.err, options.path, begun.store);
    notice = begun.words;
  }
  FightLoop loop(console, *store, dice, random, options.path, statusCommand(options));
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
  if (const int signal = streams.in.interruption(); signal != 0) {
    out.flush();
    return interrupted(streams.err, signal, end == FightLoop::Step::ended ? loop.unsaved() : std::string_view(),
                       options.path);
  }
  if (end == FightLoop::Step::ended) {
    out.flush();
    tell(streams.err, kInputEnded);
    tell(streams.err, "skada: " + std::string(loop.unsaved()) + "; allt som sparades före finns kvar i " + shownPath +
                         ".\n");
    return kExitInputEnded;
  }
  out.text(foldToColumns("Striden är sparad i " + shownPath + ".\n"));
  return kExitDone;
}

}  // namespace skada
