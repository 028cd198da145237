#include "store/log_free_header.hpp"

#include <string_view>

namespace skada {

void markWithoutLog(std::string& bytes) {
  // The file format's write and read versions, bytes 18 and 19 of the header: 1 a rollback
  // journal, 2 a write-ahead log.
  constexpr std::string_view kMagic{"SQLite format 3\0", 16};
  if (bytes.size() >= 100 && std::string_view(bytes).substr(0, 16) == kMagic && bytes[18] == 2 && bytes[19] == 2) {
    bytes[18] = 1;
    bytes[19] = 1;
  }
}

}  // namespace skada
