#include "fight/name_key.hpp"

#include <utf8proc.h>

#include <vector>

namespace skada {

namespace {

// utf8proc's decomposition into a buffer of ours, then its composition and UTF-8 in place (what
// utf8proc_map does, less its first pass over a null buffer, an offset of a null pointer that the
// sanitizers refuse).
std::string mapped(std::string_view name, utf8proc_option_t options) {
  if (name.empty()) return {};
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(name.data());
  std::vector<utf8proc_int32_t> points(name.size() + 1);
  for (;;) {
    const utf8proc_ssize_t length = utf8proc_decompose(bytes, utf8proc_ssize_t(name.size()), points.data(),
                                                       utf8proc_ssize_t(points.size()), options);
    if (length < 0) return std::string(name);
    // One more than the code points: the UTF-8 written over them ends with a zero byte.
    if (std::size_t(length) < points.size()) {
      const utf8proc_ssize_t written = utf8proc_reencode(points.data(), length, options);
      if (written < 0) return std::string(name);
      return std::string(reinterpret_cast<const char*>(points.data()), std::size_t(written));
    }
    points.resize(std::size_t(length) + 1);
  }
}

}  // namespace

std::string normalName(std::string_view name) {
  return mapped(name, utf8proc_option_t(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
}

std::string nameKey(std::string_view name) {
  return mapped(name, utf8proc_option_t(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
}

}  // namespace skada
