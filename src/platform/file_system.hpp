// The files and folders of the fight, apart from what SQLite does inside one file. On POSIX
// systems through the system's own calls, not std::filesystem: a static executable that links
// std::filesystem also runs the C++ library's locale set-up at every start, which cost one
// consultation about a fifth of its memory, fight or no fight.
#pragma once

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
void removeFile(const std::string& path);

// The folder part of a path, as std::filesystem::path::parent_path gives it: empty for a bare
// file name, "/" for a file at the root.
std::string parentFolder(const std::string& path);
// Makes the folder and the folders above it that are missing; a failure shows when the file in
// it is opened.
void makeFolders(const std::string& path);

}  // namespace skada
