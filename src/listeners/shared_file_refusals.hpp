// What the package's fight says of its file on disk where another may have it: the console
// open on it, or a change made there since the package read or wrote it. The module hands the
// words to JavaScript, which finds the fault; nothing of it is written then.
#pragma once

#include <string>

namespace skada {

enum class SharedFileFault {
  besideIt,  // a write-ahead log, its shared memory or a rollback journal lies beside the file
  changed,   // not the bytes last read or written there, or another file under its name
  removed,   // no file under its name any more
  linked,    // the file has more than one name
};

// Whether the fight was being opened on the file, or a change to it was to be written.
enum class SharedFileMoment { opening, change };

// The message for `path`, "skada: PATH ...\n" (its control bytes escaped); `beside` is the
// ending of the file found beside it ("-wal", "-shm" or "-journal").
std::string sharedFightFileRefusal(const std::string& path, SharedFileFault fault, SharedFileMoment moment,
                                   const std::string& beside);

}  // namespace skada
