// The folders of the fight's file. On POSIX systems through the system's own calls, not
// std::filesystem: a static executable that links std::filesystem also runs the C++ library's
// locale set-up at every start, which cost one consultation about a fifth of its memory.
#pragma once

#include <string>

namespace skada {

// The folder part of a path, as std::filesystem::path::parent_path gives it: empty for a bare
// file name, "/" for a file at the root.
std::string parentFolder(const std::string& path);
// Whether the path names an existing folder (a link to one counts).
bool isFolder(const std::string& path);
// Makes the folder and the folders above it that are missing; a failure shows when the file in
// it is opened.
void makeFolders(const std::string& path);

}  // namespace skada
