#include "platform/read_lock.hpp"

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>   // open, fcntl
#include <unistd.h>  // close
#endif

namespace skada {

#ifdef _WIN32

ReadLock::ReadLock(const std::string&, std::int64_t, std::int64_t) {}
ReadLock::~ReadLock() = default;

#else

// A POSIX lock belongs to the process and goes with the first close of any descriptor of the
// file in it: the caller closes none of its own before this lock's end.
ReadLock::ReadLock(const std::string& path, std::int64_t first, std::int64_t length) {
  file_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file_ < 0) return;
  struct flock lock = {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = off_t(first);
  lock.l_len = off_t(length);
  if (fcntl(file_, F_SETLK, &lock) == 0) outcome_ = Outcome::held;
  else if (errno == EAGAIN || errno == EACCES) outcome_ = Outcome::busy;
}

ReadLock::~ReadLock() {
  if (file_ >= 0) close(file_);
}

#endif

}  // namespace skada
