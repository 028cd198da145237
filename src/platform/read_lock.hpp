// A read lock on a span of a file's bytes, held while a look copies a fight it may not write
// beside: the span SQLite's own readers lock, so that a writer waits as it waits for them.
#pragma once

#include <cstdint>
#include <string>

namespace skada {

class ReadLock {
 public:
  enum class Outcome { held, busy, impossible };

  // Locks `length` bytes from `first` of the file at `path`, without waiting: busy where a writer
  // holds them, impossible where the file or the system gives no lock (Windows has none here).
  ReadLock(const std::string& path, std::int64_t first, std::int64_t length);
  ~ReadLock();
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;

  Outcome outcome() const { return outcome_; }

 private:
  int file_ = -1;
  Outcome outcome_ = Outcome::impossible;
};

}  // namespace skada
