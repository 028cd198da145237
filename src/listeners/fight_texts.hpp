// The short texts of a fight's screens: a tally, a knockback, a list of hit numbers, a hit as
// an undo shows it, and a combatant's strength, toughness and stored armour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fight/fight_store.hpp"
#include "numbers/decimal.hpp"  // decimalText, for a tally's figure whole however wide

namespace skada {

// "Trauma: 12  Smärta: 5  Blödningstakt: 22"
std::string tallyLine(const WoundTally& tally);
// "flyger bak 2m", "knuffas tillbaka 1m" or "ingen knuff"
std::string knockbackText(int kind, std::int64_t metres);
// "träff 4", "träff 1, 2 och 4"; a list longer than `mostListed` (at least 6) by its first and
// last three numbers and how many.
std::string hitNumbers(const std::vector<std::int64_t>& hits, std::size_t mostListed);
// "(träff 4)" once, "(3 gånger, träff 1, 2 och 4)" more often.
std::string timesAndHits(std::int64_t times, const std::vector<std::int64_t>& hits, std::size_t mostListed);
// Two lines: "LEAD träff N mot NAME, SUB-AREA, total skada D" and the hit's tally.
std::string hitLines(std::string_view lead, const std::string& name, const UndoneHit& hit, std::string_view end);
// "Styrka 10, tålighet 12, absorbering: ..." as the game master chooses the combatant.
std::string defenderLine(const Combatant& c);
// "NAME är inte längre med i striden: ..." where another terminal removed the combatant the screen
// named, or began a new fight; `notDone` says what was therefore not done ("Träffen sparades
// inte."), or is empty.
std::string noLongerInTheFight(const std::string& name, std::string_view notDone);
// The lines after a change: that the combatant is changed, and its new values.
std::string changedLines(const Combatant& c);
// The line after a removal: the combatant is out of the fight.
std::string removedLine(const std::string& name);
// The line for a combatant with no hit to undo, unfolded: the fight's screen folds it, --undo
// leads it with "skada: ".
std::string nothingToUndo(const std::string& name);
// The line where another hit came between the undo's question and its yes: nothing undone.
std::string noLongerTheLast(std::int64_t hit, const std::string& name);
// "En ny strid börjar. Den förra är sparad som KEPT.", or where nothing was kept (`kept` empty)
// that the fight has no combatants and so is new already.
std::string newFightLines(const std::string& kept);

}  // namespace skada
