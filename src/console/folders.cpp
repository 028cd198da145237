#include "console/folders.hpp"

#ifdef _WIN32
#include <filesystem>
#include <system_error>
#else
#include <sys/stat.h>
#endif

namespace skada {

#ifdef _WIN32

// Windows keeps std::filesystem: its paths are wide, and it knows drive letters and both
// separators.
std::string parentFolder(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

bool isFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

void makeFolders(const std::string& path) {
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
}

#else

std::string parentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  std::size_t end = slash;
  while (end > 0 && path[end - 1] == '/') --end;
  return end == 0 ? std::string("/") : path.substr(0, end);
}

bool isFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void makeFolders(const std::string& path) {
  // Each folder from the top down; one that is there already is passed over.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end);
    if (!folder.empty() && folder.back() != '/' && !isFolder(folder)) mkdir(folder.c_str(), 0777);
    if (end == std::string::npos) return;
  }
}

#endif

}  // namespace skada
