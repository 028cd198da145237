#include "platform/file_system.hpp"

#ifdef _WIN32
#include <filesystem>
#include <system_error>
#else
#include <cerrno>
#include <fcntl.h>     // AT_FDCWD, AT_EACCESS
#include <stdio.h>     // rename
#include <sys/stat.h>  // stat, mkdir
#include <unistd.h>    // link, unlink, faccessat
#endif

namespace skada {

#ifdef _WIN32

// Windows keeps std::filesystem: its paths are wide, and it knows drive letters and both
// separators. The fight's file is named in UTF-8, as SQLite reads it; its folders as the
// program was given them.
namespace {
std::filesystem::path fileSystemPath(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}
}  // namespace

FileKind kindOfFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(fileSystemPath(path), error);
  if (status.type() == std::filesystem::file_type::not_found) return FileKind::missing;
  if (error == std::errc::permission_denied) return FileKind::forbidden;
  if (error == std::errc::filename_too_long) return FileKind::nameTooLong;
  if (error) return FileKind::unreadable;
  if (status.type() == std::filesystem::file_type::regular) return FileKind::file;
  return status.type() == std::filesystem::file_type::directory ? FileKind::folder : FileKind::other;
}

bool canRead(const std::string&) { return true; }

bool canWriteBeside(const std::string&) { return true; }

bool linkFile(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::create_hard_link(fileSystemPath(from), fileSystemPath(to), error);
  return !error;
}

bool renameFile(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::rename(fileSystemPath(from), fileSystemPath(to), error);
  return !error;
}

void removeFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(fileSystemPath(path), ignored);
}

std::string parentFolder(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

void makeFolders(const std::string& path) {
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
}

#else

FileKind kindOfFile(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileKind::missing;
    if (errno == EACCES) return FileKind::forbidden;
    return errno == ENAMETOOLONG ? FileKind::nameTooLong : FileKind::unreadable;
  }
  if (S_ISREG(status.st_mode)) return FileKind::file;
  return S_ISDIR(status.st_mode) ? FileKind::folder : FileKind::other;
}

// Asked of this user's rights as they are now (the effective ones), not of the file's mode alone.
bool canRead(const std::string& path) {
  return faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0 || errno != EACCES;
}

bool canWriteBeside(const std::string& path) {
  const std::string folder = parentFolder(path);
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 &&
         faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool linkFile(const std::string& from, const std::string& to) { return link(from.c_str(), to.c_str()) == 0; }

bool renameFile(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

void removeFile(const std::string& path) { unlink(path.c_str()); }

std::string parentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  std::size_t end = slash;
  while (end > 0 && path[end - 1] == '/') --end;
  return end == 0 ? std::string("/") : path.substr(0, end);
}

void makeFolders(const std::string& path) {
  // Each folder from the top down; one that is there already is passed over.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end);
    if (!folder.empty() && folder.back() != '/' && kindOfFile(folder) != FileKind::folder) {
      mkdir(folder.c_str(), 0777);
    }
    if (end == std::string::npos) return;
  }
}

#endif

}  // namespace skada
