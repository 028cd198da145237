// The files and folders of the fight, apart from what SQLite does inside one file. On POSIX
// systems through the system's own calls, not std::filesystem: a static executable that links
// std::filesystem also runs the C++ library's locale set-up at every start, which cost one
// consultation about a fifth of its memory, fight or no fight.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace skada {

enum class FileKind { missing, file, folder, other, unreadable, forbidden, nameTooLong };

// What the path names, links followed: nothing (missing), a plain file, a folder, something
// else, or what could not be looked at: a folder on the way this user may not search
// (forbidden), a name longer than the system takes, or anything else (unreadable).
FileKind kindOfFile(const std::string& path);
// Whether this user may read the file there is; true where only something else stands in the
// way, which opening it tells. Always where the system gives no such answer (Windows).
bool canRead(const std::string& path);
// Whether this user may write the file and make files in its folder, as SQLite's log beside it
// needs. Always where the system gives no such answer (Windows).
bool canWriteBeside(const std::string& path);
// `to` as a second name of the file `from`; false where it cannot be (the name is taken, or the
// file system has no such links).
bool linkFile(const std::string& from, const std::string& to);
// `from` under the name `to`, in its place if there is one.
bool renameFile(const std::string& from, const std::string& to);

// Which file a fight's path names, and by how many names: SQLite locks a file by its name, so two
// names of one file, or a path that has come to name another file, are two fights to it.
struct FightFileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  std::uint64_t names = 0;  // its hard links
  bool operator==(const FightFileIdentity&) const = default;
  bool sameFile(const FightFileIdentity& other) const { return device == other.device && file == other.file; }
};
// What `path` names, links followed; none where it cannot be looked at.
std::optional<FightFileIdentity> fightFileIdentity(const std::string& path);

enum class FightNaming { named, taken, failed };
// `from` given the name `to` whole at once, never in place of a file there: `taken` where `to`
// is. Where the system has no such rename, a hard link and the old name removed; where it has
// no hard links either, a plain rename where `to` is free when looked at.
FightNaming nameFightFile(const std::string& from, const std::string& to);
void removeFile(const std::string& path);

// The folder part of a path, as std::filesystem::path::parent_path gives it: empty for a bare
// file name, "/" for a file at the root.
std::string parentFolder(const std::string& path);
// Makes the folder and the folders above it that are missing; a failure shows when the file in
// it is opened.
void makeFolders(const std::string& path);

}  // namespace skada
