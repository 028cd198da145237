#include "platform/kept_copy.hpp"

#include <ctime>

#include "platform/file_system.hpp"

namespace skada {

std::string keptCopyPath(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // Written out here rather than by strftime, whose locale machinery a static executable would
  // carry into every consultation's memory.
  const auto twoDigits = [](int value) { return std::string{char('0' + value / 10), char('0' + value % 10)}; };
  const std::string stamp = "-" + std::to_string(local.tm_year + 1900) + twoDigits(local.tm_mon + 1) +
                            twoDigits(local.tm_mday) + "-" + twoDigits(local.tm_hour) + twoDigits(local.tm_min) +
                            twoDigits(local.tm_sec);
  // The extension: from the last dot of the file's own name, not of a folder's or a leading one.
  const std::size_t name = path.find_last_of("/\\") + 1;  // 0 where there is no folder
  const std::size_t dot = path.rfind('.');
  const std::size_t cut = dot != std::string::npos && dot > name ? dot : path.size();
  const std::string extension = path.substr(cut);
  const std::string stem = path.substr(0, cut);
  for (int number = 1;; ++number) {
    const std::string kept = stem + stamp + (number == 1 ? "" : "-" + std::to_string(number)) + extension;
    const FileKind kind = kindOfFile(kept);  // a name that cannot be looked at is taken as free
    if (kind == FileKind::missing || kind == FileKind::unreadable || kind == FileKind::forbidden ||
        kind == FileKind::nameTooLong || number == 1000) {
      return kept;
    }
  }
}

}  // namespace skada
