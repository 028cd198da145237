#include "program/fight_refusals.hpp"

namespace skada {

int cannotUse(ByteSink& err, const std::string& path, StoreStatus status) {
  switch (status) {
    case StoreStatus::notAFight:
      tell(err, "skada: " + path + " är ingen strid från skada. Filen lämnas orörd.\n");
      return kExitNotAFight;
    case StoreStatus::newerVersion:
      tell(err, "skada: " + path + " är sparad av en nyare version av skada. Filen lämnas orörd.\n");
      return kExitNewerFight;
    case StoreStatus::cannotWrite:
      tell(err, "skada: " + path + " går inte att skriva till eller skapa. Filen lämnas orörd.\n");
      return kExitCannotWrite;
    case StoreStatus::damaged:
      tell(err, "skada: " + path + " är skadad och kan inte läsas. Filen lämnas orörd.\n");
      return kExitDamagedFight;
    case StoreStatus::missing:
      tell(err, "skada: " + path + " finns inte. Ingen strid är sparad där.\n");
      return kExitNoFight;
    case StoreStatus::failed:
    case StoreStatus::ok:
      break;
  }
  tell(err, "skada: kunde inte spara i " + path +
               " (är disken full?). Det som sparades före detta finns kvar, det här sparades inte.\n");
  return kExitNotSaved;
}

int cannotRead(ByteSink& err, const std::string& path, StoreStatus status) {
  if (status != StoreStatus::failed) return cannotUse(err, path, status);
  tell(err, "skada: kunde inte läsa " + path + " (är disken full?). Filen lämnas orörd.\n");
  return kExitNotSaved;
}

}  // namespace skada
