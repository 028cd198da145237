// A file made beside a fight, its new file or the copy a new fight keeps of the old one, under a
// name of its own ("FILE.ny-" and 16 hex digits) and held by its maker until it is given its name
// or dropped. A kill leaves it, and SQLite's journal beside it, under that name for good: the next
// run that opens FILE to write takes away each such leftover that no running process holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_system.hpp"

namespace skada {

class MadeFightFile {
 public:
  // Made new and empty beside `fight` under the name the 8 bytes of `noise` give, and held; none
  // where it cannot be (the name is taken, or a cleaner held it first: another noise then).
  static std::unique_ptr<MadeFightFile> make(const std::string& fight, const unsigned char (&noise)[8]);
  // Dropped with its journals unless it was given its name.
  ~MadeFightFile();
  MadeFightFile(const MadeFightFile&) = delete;
  MadeFightFile& operator=(const MadeFightFile&) = delete;

  const std::string& path() const { return path_; }
  // Its bytes on the disk: SQLite does not sync what VACUUM INTO writes.
  bool sync();
  // Given the name `to` whole, never in place of a file there (nameFightFile).
  FightNaming nameAs(const std::string& to);

 private:
  MadeFightFile(std::string path, std::intptr_t held) : path_(std::move(path)), held_(held) {}
  void release();

  std::string path_;
  std::intptr_t held_;  // the maker's descriptor or handle, which holds the file
  bool named_ = false;
};

// Takes away what makers of files beside `fight` left, killed, that no running process holds:
// each "FILE.ny-" name and its journals.
void clearFightLeftovers(const std::string& fight);

}  // namespace skada
