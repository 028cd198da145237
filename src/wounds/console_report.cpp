/*
 * Turns wound events into Swedish console text, written to the output in the order the calls
 * arrive.
 */
#include "wounds/console_report.hpp"

#include "wounds/organs.hpp"

namespace skada {

void ConsoleWoundReport::boneChecked(const BoneCheck& check, bool broken) {
  out_.text(check.label);
  if (!broken) {
    out_.text(check.holdsText);
    return;
  }
  for (std::string_view text : check.brokenTexts) out_.text(text);
}

void ConsoleWoundReport::organStruck(int organ) { out_.text(organText(organ)); }

void ConsoleWoundReport::severed(SubArea subArea) {
  out_.text(subAreaName(subArea));
  out_.text(" är av.\n");
}

// The padding counts characters, not bytes: ä and ö take two bytes each in UTF-8, so labels of
// equal byte length would misalign the colons.
void ConsoleWoundReport::printTally(Output& out, const WoundTally& tally) {
  out.text("Trauma        : ");
  out.number(tally.trauma);
  out.text("\nSmärta        : ");
  out.number(tally.pain);
  out.text("\nBlödningstakt : ");
  out.number(tally.bleedRate);
  out.text("\n");
}

}  // namespace skada
