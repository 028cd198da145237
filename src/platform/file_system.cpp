#include "platform/file_system.hpp"

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#include <system_error>
#else
#include <cerrno>
#include <fcntl.h>     // AT_FDCWD, AT_EACCESS
#include <stdio.h>     // rename, renameat2
#include <sys/stat.h>  // stat, mkdir
#include <unistd.h>    // link, unlink, faccessat
#endif

namespace skada {

#ifdef _WIN32

// Windows keeps std::filesystem: its paths are wide, and it knows drive letters and both
// separators. The fight's file is named in UTF-8, as SQLite reads it; its folders as the
// program was given them.
namespace {
// The char8_t string tells path that the bytes are UTF-8; a plain std::string would be read in the
// system's narrow encoding and garble names outside it.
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

// The volume and the file's index are what tells one file on NTFS, whose hard links count too.
std::optional<FightFileIdentity> fightFileIdentity(const std::string& path) {
  const HANDLE file = CreateFileW(fileSystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information;
  const bool read = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  if (!read) return std::nullopt;
  return FightFileIdentity{.device = information.dwVolumeSerialNumber,
                           .file = std::uint64_t(information.nFileIndexHigh) << 32 | information.nFileIndexLow,
                           .names = information.nNumberOfLinks};
}

// Without MOVEFILE_REPLACE_EXISTING a move never takes the place of a file.
FightNaming nameFightFile(const std::string& from, const std::string& to) {
  if (MoveFileExW(fileSystemPath(from).c_str(), fileSystemPath(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0) {
    return FightNaming::named;
  }
  const DWORD error = GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? FightNaming::taken : FightNaming::failed;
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

// link fails where `to` exists, so it does not replace a file, as rename would.
bool linkFile(const std::string& from, const std::string& to) { return link(from.c_str(), to.c_str()) == 0; }

bool renameFile(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

void removeFile(const std::string& path) { unlink(path.c_str()); }

std::optional<FightFileIdentity> fightFileIdentity(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return FightFileIdentity{.device = std::uint64_t(status.st_dev),
                           .file = std::uint64_t(status.st_ino),
                           .names = std::uint64_t(status.st_nlink)};
}

FightNaming nameFightFile(const std::string& from, const std::string& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return FightNaming::named;
  if (errno == EEXIST) return FightNaming::taken;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return FightNaming::failed;
#endif
  // For a moment the file has both names; only its maker knows the first.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return FightNaming::named;
  }
  if (errno == EEXIST || kindOfFile(to) != FileKind::missing) return FightNaming::taken;
  return rename(from.c_str(), to.c_str()) == 0 ? FightNaming::named : FightNaming::failed;
}

std::string parentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  // Repeated slashes go too: "a//b" has its last slash at 2, end moves to 1, and the folder is
  // "a". For "/x" end is 0, which stands for the root.
  std::size_t end = slash;
  while (end > 0 && path[end - 1] == '/') --end;
  return end == 0 ? std::string("/") : path.substr(0, end);
}

void makeFolders(const std::string& path) {
  // Each folder from the top down; one that is there already is passed over.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end);
    // Skips the empty path and prefixes that end in a slash: "a//b" gives "a", "a/" and "a//b",
    // and the middle one names the same folder as the first.
    if (!folder.empty() && folder.back() != '/' && kindOfFile(folder) != FileKind::folder) {
      mkdir(folder.c_str(), 0777);
    }
    if (end == std::string::npos) return;
  }
}

#endif

}  // namespace skada
