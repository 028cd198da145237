/*
 * Builds the default path of the fight's file from environment variables, read anew at each call;
 * no folder is made or checked.
 */
#include "platform/data_folder.hpp"

#include <cstdlib>

namespace skada {

std::string defaultFightPath() {
#ifdef _WIN32
  const char* appData = std::getenv("APPDATA");
  return std::string(appData != nullptr ? appData : ".") + "\\skada\\" + std::string(kFightFileName);
#else
  const char* data = std::getenv("XDG_DATA_HOME");
  // An empty or relative value is passed over and HOME decides.
  if (data != nullptr && data[0] == '/') return std::string(data) + "/skada/" + std::string(kFightFileName);
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.local/share/skada/" + std::string(kFightFileName);
#endif
}

}  // namespace skada
