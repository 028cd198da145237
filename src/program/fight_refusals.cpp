/*
 * Writes the refusal for a store status to `err` and returns the exit status that goes with it.
 * cannotUse and cannotRead differ in wording only.
 */
#include "program/fight_refusals.hpp"

#include "listeners/store_refusals.hpp"

namespace skada {

namespace {

int exitStatus(StoreStatus status) {
  // Statuses that break out end as kExitNotSaved: `missing` returns 9, `failed` returns 6. So
  // would `ok`, so test for success before calling.
  switch (status) {
    case StoreStatus::notAFight: return kExitNotAFight;
    case StoreStatus::newerVersion: return kExitNewerFight;
    case StoreStatus::cannotWrite:
    case StoreStatus::forbidden:
    case StoreStatus::nameTooLong: return kExitCannotWrite;
    case StoreStatus::damaged: return kExitDamagedFight;
    case StoreStatus::missing: return kExitNoFight;
    case StoreStatus::linked:
    case StoreStatus::replaced: return kExitNotOneFile;
    case StoreStatus::gone:  // nothing was done to it
    case StoreStatus::failed:
    case StoreStatus::ok: break;
  }
  return kExitNotSaved;
}

}  // namespace

int cannotUse(ByteSink& err, const std::string& path, StoreStatus status) {
  tell(err, storeRefusal(path, status));
  return exitStatus(status);
}

int cannotRead(ByteSink& err, const std::string& path, StoreStatus status) {
  tell(err, readRefusal(path, status));
  return exitStatus(status);
}

}  // namespace skada
