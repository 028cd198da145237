#include "listeners/store_refusals.hpp"

#include "console/escaped_controls.hpp"

namespace skada {

std::string storeRefusal(const std::string& file, StoreStatus status) {
  const std::string path = escapedControls(file);
  switch (status) {
    case StoreStatus::notAFight:
      return "skada: " + path + " är ingen strid från skada. Filen lämnas orörd.\n";
    case StoreStatus::newerVersion:
      return "skada: " + path + " är sparad av en nyare version av skada. Filen lämnas orörd.\n";
    case StoreStatus::cannotWrite:
      return "skada: " + path + " går inte att skriva till eller skapa. Filen lämnas orörd.\n";
    case StoreStatus::damaged:
      return "skada: " + path + " är skadad och kan inte läsas. Filen lämnas orörd.\n";
    case StoreStatus::missing:
      return "skada: " + path + " finns inte. Ingen strid är sparad där.\n";
    case StoreStatus::failed:
    case StoreStatus::ok:
      break;
  }
  return "skada: kunde inte spara i " + path +
         " (är disken full?). Det som sparades före detta finns kvar, det här sparades inte.\n";
}

std::string readRefusal(const std::string& path, StoreStatus status) {
  if (status != StoreStatus::failed) return storeRefusal(path, status);
  return "skada: kunde inte läsa " + escapedControls(path) + " (är disken full?). Filen lämnas orörd.\n";
}

}  // namespace skada
