/*
 * Turns the status of a fight's store into the Swedish message for the user. readRefusal passes
 * every status but failed on to storeRefusal, which takes the wording for a file of several names
 * from twoNamesOf, so a changed sentence there reaches both.
 */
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
    // Given the raw name, because twoNamesOf does its own escaping.
    case StoreStatus::linked:
      return twoNamesOf(file) + " Filen lämnas orörd.\n";
    case StoreStatus::replaced:
      return "skada: " + path + " är inte längre den fil som striden öppnades i: någon har flyttat eller bytt ut"
             " den. Det här sparades inte; öppna striden igen.\n";
    case StoreStatus::forbidden:
      return "skada: " + path + " går inte att läsa: behörighet saknas. Filen lämnas orörd.\n";
    case StoreStatus::nameTooLong:
      return "skada: " + path + " är ett längre namn än systemet tillåter. Ingen fil är öppnad.\n";
    case StoreStatus::gone:
      return "skada: den stridande finns inte längre i " + path +
             ": en annan terminal tog bort den eller började en ny strid. Ingenting ändrades.\n";
    // ok has no message of its own: passed in, it gets the text of a failed save below. With no
    // default label, a compiler that checks switches over enums can point out a status added later
    // without a case.
    case StoreStatus::failed:
    case StoreStatus::ok:
      break;
  }
  return "skada: kunde inte spara i " + path +
         " (är disken full?). Det som sparades före detta finns kvar, det här sparades inte.\n";
}

// Ends at the full stop, with no newline, so that each caller can add what became of the file and
// close the line itself.
std::string twoNamesOf(const std::string& path) {
  return "skada: " + escapedControls(path) +
         " har fler än ett namn (en hård länk). Två terminaler kunde då föra striden var för sig och skada"
         " filen; ta bort de andra namnen.";
}

std::string readRefusal(const std::string& path, StoreStatus status) {
  if (status != StoreStatus::failed) return storeRefusal(path, status);
  return "skada: kunde inte läsa " + escapedControls(path) + " (är disken full?). Filen lämnas orörd.\n";
}

}  // namespace skada
