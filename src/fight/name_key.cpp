#include "fight/name_key.hpp"

#include <utf8proc.h>

#include <cstdlib>

namespace skada {

namespace {

std::string mapped(std::string_view name, utf8proc_option_t options) {
  utf8proc_uint8_t* made = nullptr;
  const utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(name.data()),
                                               utf8proc_ssize_t(name.size()), &made, options);
  std::string result = length < 0 ? std::string(name) : std::string(reinterpret_cast<const char*>(made), std::size_t(length));
  std::free(made);
  return result;
}

}  // namespace

std::string normalName(std::string_view name) {
  return mapped(name, utf8proc_option_t(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
}

std::string nameKey(std::string_view name) {
  return mapped(name, utf8proc_option_t(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
}

}  // namespace skada
