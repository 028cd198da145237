/*
 * Moves bytes through C stdio in binary mode, so that no line ending is translated.
 */
#include "platform/whole_file.hpp"

#include <cstdio>

namespace skada {

bool readWholeFile(const std::string& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  // Cleared only once the file is open: a failed open leaves the caller's bytes as they were.
  bytes.clear();
  char buffer[65536];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, read);
  const bool whole = std::ferror(file) == 0;
  return std::fclose(file) == 0 && whole;
}

bool writeWholeFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first so that it runs even after a short write; it also flushes buffered bytes,
  // so its failure can mean lost data.
  return std::fclose(file) == 0 && whole;
}

}  // namespace skada
