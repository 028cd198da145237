// A fight's file as a connection alone on it in memory reads it: without a write-ahead log.
#pragma once

#include <string>

namespace skada {

// Where `bytes` are a SQLite file marked for a write-ahead log (as the console leaves its fight,
// its log copied back in), the mark is set back to a rollback journal's, which every SQLite reads
// and the console switches again when it writes. Anything else is left as it is, for the store to
// judge.
void markWithoutLog(std::string& bytes);

}  // namespace skada
