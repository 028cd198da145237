/*
 * Words the refusal for a fight's file that another holder has touched, chosen by fault and by
 * moment. Faults with wording of their own return from inside the switch; a file of more than one
 * name leaves it and borrows its sentence from twoNamesOf. The disk is not looked at here: the
 * caller supplies the fault.
 */
#include "listeners/shared_file_refusals.hpp"

#include "console/escaped_controls.hpp"
#include "listeners/store_refusals.hpp"

namespace skada {

std::string sharedFightFileRefusal(const std::string& file, SharedFileFault fault, SharedFileMoment moment,
                                   const std::string& beside) {
  const std::string path = escapedControls(file);
  const bool opening = moment == SharedFileMoment::opening;
  // Kept without a full stop, because one case goes on with a colon and another ends the sentence.
  const std::string notSaved = opening ? "Filen lämnas orörd" : "Det här sparades inte, och filen lämnas orörd";
  switch (fault) {
    // Only this case reads `beside`: "a.sqlite" with "-wal" gives "a.sqlite-wal ligger bredvid
    // a.sqlite" at opening.
    case SharedFileFault::besideIt:
      if (opening) {
        return "skada: " + path + beside + " ligger bredvid " + path +
               ": striden är öppen i skada eller stängdes mitt i en ändring, och filen ensam är kanske inte hela"
               " striden. Filen lämnas orörd: avsluta striden i skada, eller öppna och avsluta den en gång med"
               " skada --fight=" + path + " om skada stängdes mitt i den.\n";
      }
      return "skada: " + path + beside + " ligger nu bredvid " + path +
             ": striden har öppnats i skada eller något annat sedan den lästes här. " + notSaved +
             ": öppna den igen här när skada har avslutat striden.\n";
    case SharedFileFault::changed:
      return "skada: " + path + " är inte längre som den var när den lästes eller sparades här: skada eller något"
             " annat har ändrat eller bytt ut den. " + notSaved +
             (opening ? ": öppna den igen.\n" : ": öppna den igen för att fortsätta med striden som den är nu.\n");
    // notSaved is not used here, since it speaks of a file left untouched and none remains.
    case SharedFileFault::removed:
      return "skada: " + path + " finns inte längre: den har tagits bort eller flyttats sedan den lästes här. " +
             (opening ? std::string("Ingen ny fil görs i dess ställe.\n")
                      : std::string("Det här sparades inte, och ingen ny fil görs i dess ställe.\n"));
    case SharedFileFault::linked:
      break;
  }
  // The console's words for a file of more than one name.
  return twoNamesOf(file) + " " + notSaved + ".\n";
}

}  // namespace skada
