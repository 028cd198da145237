// The fight fuzzer's picture of the folder a fight lies in: every entry's name and, for a file,
// its bytes (a folder's entries likewise, one level down), so a run that must leave the folder as
// it found it can be compared byte for byte, side files such as a write-ahead log included.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

namespace skada::fuzzing {

using FolderSnapshot = std::map<std::string, std::string>;

inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline FolderSnapshot snapshot(const std::filesystem::path& folder) {
  FolderSnapshot entries;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    const std::string name = std::filesystem::relative(entry.path(), folder, error).string();
    entries[name] = entry.is_directory(error) ? std::string("<folder>") : "file:" + fileBytes(entry.path());
  }
  return entries;
}

// The first entry that differs, or empty.
inline std::string firstDifference(const FolderSnapshot& before, const FolderSnapshot& after) {
  for (const auto& [name, content] : after) {
    const auto was = before.find(name);
    if (was == before.end()) return name + " was made";
    if (was->second != content) return name + " was changed";
  }
  for (const auto& [name, content] : before) {
    if (!after.contains(name)) return name + " was removed";
  }
  return {};
}

// Puts the folder back as `entries` had it: after a change that a run only tolerated, so the
// next run starts from the folder the input made.
inline void restore(const std::filesystem::path& folder, const FolderSnapshot& entries) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    std::filesystem::remove_all(entry.path(), error);
  for (const auto& [name, content] : entries) {  // a folder's name sorts before its entries'
    if (content.starts_with("file:")) {
      std::ofstream(folder / name, std::ios::binary).write(content.data() + 5, std::streamsize(content.size() - 5));
    } else {
      std::filesystem::create_directory(folder / name, error);
    }
  }
}

}  // namespace skada::fuzzing
