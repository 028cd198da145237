#include "platform/made_fight_file.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#include <system_error>
#else
#include <cerrno>
#include <dirent.h>    // opendir, readdir
#include <fcntl.h>     // open
#include <sys/file.h>  // flock
#include <sys/stat.h>  // fstat, stat
#include <unistd.h>    // close, fsync, unlink
#endif

namespace skada {

namespace {

constexpr std::string_view kMade = ".ny-";
constexpr std::size_t kNoiseDigits = 16;
// What SQLite may put beside a file it writes.
constexpr std::array<std::string_view, 3> kJournals = {"-journal", "-wal", "-shm"};

bool hexDigits(std::string_view text) {
  return text.size() == kNoiseDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void removeFightJournals(const std::string& made) {
  for (const std::string_view journal : kJournals) removeFile(made + std::string(journal));
}

// Where the fight's own name starts in its path.
std::size_t nameStart(const std::string& fight) {
#ifdef _WIN32
  return fight.find_last_of("/\\") + 1;  // 0 where there is no folder
#else
  return fight.rfind('/') + 1;
#endif
}

// Each maker's name beside `fight` that the folder holds, with or without its journals, once.
template <typename EachName>
std::vector<std::string> madeFightNames(const std::string& fight, EachName eachName) {
  const std::string prefix = fight.substr(nameStart(fight)) + std::string(kMade);
  std::vector<std::string> made;
  eachName([&](std::string_view name) {
    if (!name.starts_with(prefix)) return;
    const std::string_view rest = name.substr(prefix.size());
    if (!hexDigits(rest.substr(0, std::min(rest.size(), kNoiseDigits)))) return;
    const std::string_view after = rest.substr(kNoiseDigits);
    if (after.empty() || std::find(kJournals.begin(), kJournals.end(), after) != kJournals.end()) {
      std::string path = fight.substr(0, nameStart(fight)) + std::string(name.substr(0, prefix.size() + kNoiseDigits));
      if (std::find(made.begin(), made.end(), path) == made.end()) made.push_back(std::move(path));
    }
  });
  return made;
}

std::string madeFightPath(const std::string& fight, const unsigned char (&noise)[8]) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string made = fight + std::string(kMade);
  for (const unsigned char byte : noise) {
    made += kHex[byte >> 4];
    made += kHex[byte & 15];
  }
  return made;
}

}  // namespace

#ifdef _WIN32

// Held by a handle that lets others read and write but not delete it: a cleaner's deletion fails
// while it is held, as it fails while SQLite has it open.
namespace {
std::filesystem::path widePath(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}
}  // namespace

std::unique_ptr<MadeFightFile> MadeFightFile::make(const std::string& fight, const unsigned char (&noise)[8]) {
  std::string path = madeFightPath(fight, noise);
  const HANDLE file = CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<MadeFightFile>(new MadeFightFile(std::move(path), reinterpret_cast<std::intptr_t>(file)));
}

void MadeFightFile::release() {
  if (held_ != -1) CloseHandle(reinterpret_cast<HANDLE>(held_));
  held_ = -1;
}

bool MadeFightFile::sync() { return held_ != -1 && FlushFileBuffers(reinterpret_cast<HANDLE>(held_)) != 0; }

// A file held without leave to delete cannot be moved either: let go first.
FightNaming MadeFightFile::nameAs(const std::string& to) {
  release();
  const FightNaming naming = nameFightFile(path_, to);
  named_ = naming == FightNaming::named;
  return naming;
}

MadeFightFile::~MadeFightFile() {
  release();
  if (named_) return;
  removeFile(path_);
  removeFightJournals(path_);
}

void clearFightLeftovers(const std::string& fight) {
  const std::string folder = fight.substr(0, nameStart(fight));
  const std::vector<std::string> made = madeFightNames(fight, [&](auto each) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(widePath(folder.empty() ? "." : folder), error), end;
         !error && entry != end; entry.increment(error)) {
      const std::u8string name = entry->path().filename().u8string();
      each(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
    }
  });
  for (const std::string& leftover : made) {
    // Deleted only where no process has it open; its journals only once it is gone.
    std::error_code error;
    std::filesystem::remove(widePath(leftover), error);
    if (!error && kindOfFile(leftover) == FileKind::missing) removeFightJournals(leftover);
  }
}

#else

// Held by flock(2), which no other descriptor of the file lets go (SQLite's own locks are
// fcntl(2)'s, taken and given back apart from it): a cleaner takes a file only where it gets the
// lock, and a maker keeps one only where the name is still its file once it holds it.
namespace {
bool sameFile(int descriptor, const std::string& path) {
  struct stat held;
  struct stat named;
  return fstat(descriptor, &held) == 0 && stat(path.c_str(), &named) == 0 && S_ISREG(held.st_mode) &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}
}  // namespace

std::unique_ptr<MadeFightFile> MadeFightFile::make(const std::string& fight, const unsigned char (&noise)[8]) {
  std::string path = madeFightPath(fight, noise);
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (descriptor < 0) return nullptr;
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 || !sameFile(descriptor, path)) {
    close(descriptor);  // a cleaner took it first: it is the cleaner's to remove
    return nullptr;
  }
  return std::unique_ptr<MadeFightFile>(new MadeFightFile(std::move(path), descriptor));
}

void MadeFightFile::release() {
  if (held_ != -1) close(int(held_));
  held_ = -1;
}

bool MadeFightFile::sync() { return held_ != -1 && fsync(int(held_)) == 0; }

// The folder synced too, so that the name lasts as the file's bytes do.
FightNaming MadeFightFile::nameAs(const std::string& to) {
  const FightNaming naming = nameFightFile(path_, to);
  named_ = naming == FightNaming::named;
  if (!named_) return naming;
  release();
  const std::size_t start = nameStart(to);
  const std::string folder = start == 0 ? "." : to.substr(0, start);
  if (const int descriptor = open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY); descriptor >= 0) {
    fsync(descriptor);
    close(descriptor);
  }
  return naming;
}

// Removed while still held, so that no cleaner meets it half gone.
MadeFightFile::~MadeFightFile() {
  if (!named_) {
    removeFile(path_);
    removeFightJournals(path_);
  }
  release();
}

void clearFightLeftovers(const std::string& fight) {
  const std::string folder = fight.substr(0, nameStart(fight));
  const std::vector<std::string> made = madeFightNames(fight, [&](auto each) {
    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = readdir(listing)) each(std::string_view(entry->d_name));
    closedir(listing);
  });
  for (const std::string& leftover : made) {
    const int descriptor = open(leftover.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0) {
      // Its journals alone: the file is made before them and named or removed while held.
      if (errno == ENOENT) removeFightJournals(leftover);
      continue;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && sameFile(descriptor, leftover)) {
      removeFile(leftover);
      removeFightJournals(leftover);
    }
    close(descriptor);
  }
}

#endif

}  // namespace skada
