/*
 * Builds the Swedish wording as returned strings, printing nothing and keeping no state. The short
 * pieces (a tally, a knockback, hit numbers) carry no line break, so larger texts can embed them;
 * the full messages end in one. hitLines() sets a tally under its hit, timesAndHits() wraps
 * hitNumbers(), and changedLines() ends with defenderLine().
 */
#include "listeners/fight_texts.hpp"

#include "console/columns.hpp"
#include "console/escaped_controls.hpp"
#include "rules/knockback.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

std::string tallyLine(const WoundTally& tally) {
  return "Trauma: " + decimalText(tally.trauma) + "  Smärta: " + decimalText(tally.pain) + "  Blödningstakt: " + decimalText(tally.bleedRate);
}

std::string knockbackText(int kind, std::int64_t metres) {
  // The kind arrives as a plain int, so it is matched before the cast: knockbackWords() is asked
  // about these two kinds only.
  if (kind != int(KnockbackKind::thrown) && kind != int(KnockbackKind::pushed)) return "ingen knuff";
  return std::string(knockbackWords(KnockbackKind(kind)).moves) + " " + std::to_string(metres) + "m";
}

std::string hitNumbers(const std::vector<std::int64_t>& hits, std::size_t mostListed) {
  auto joined = [&](std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t at = from; at < to; ++at) {
      // Compared with `from`, not 0, so that a range starting mid-list gets no leading comma.
      if (at != from) text.append(", ");
      text.append(std::to_string(hits[at]));
    }
    return text;
  };
  // Taken first because the branch below needs a last hit to name: on an empty list size() - 1
  // would wrap around. An empty list gives "träff " with no number.
  if (hits.size() <= 1) return "träff " + joined(0, hits.size());
  if (hits.size() <= mostListed) {
    return "träff " + joined(0, hits.size() - 1) + " och " + std::to_string(hits.back());
  }
  // With `mostListed` at least 6 there are 7 or more hits here, so the two groups of three never
  // overlap: hits 1 to 8 give "8 träffar: 1, 2, 3 … 6, 7, 8".
  return std::to_string(hits.size()) + " träffar: " + joined(0, 3) + " … " + joined(hits.size() - 3, hits.size());
}

std::string timesAndHits(std::int64_t times, const std::vector<std::int64_t>& hits, std::size_t mostListed) {
  if (times == 1) return "(" + hitNumbers(hits, mostListed) + ")";
  // The count is the caller's and need not equal the length of the list: 3 times in hits 1 and 4
  // gives "(3 gånger, träff 1 och 4)".
  return "(" + std::to_string(times) + " gånger, " + hitNumbers(hits, mostListed) + ")";
}

std::string hitLines(std::string_view lead, const std::string& name, const UndoneHit& hit, std::string_view end) {
  return foldToColumns(std::string(lead) + " träff " + std::to_string(hit.hit) + " mot " + name + ", " +
                       std::string(subAreaName(hit.subArea)) + ", total skada " + std::to_string(hit.totalDamage) +
                       std::string(end) + "\n  " + tallyLine(hit.tally) + "\n");
}

std::string defenderLine(const Combatant& c) {
  std::string line = "Styrka " + std::to_string(c.strength) + ", tålighet " + std::to_string(c.toughness);
  std::string stored;
  std::size_t count = 0;
  for (BodyArea area = body::kFirst; area <= body::kLast; ++area) {
    // Tests whether a value is stored, not its size, so a stored 0 is listed and counted.
    if (const auto& absorption = c.absorption[std::size_t(area - 1)]) {
      stored += (count++ == 0 ? "" : ", ") + std::string(bodyAreaName(area)) + " " + std::to_string(*absorption);
    }
  }
  // `count` tells apart none, all and some of the areas stored; only the last adds that the others
  // are asked for.
  if (count == 0) line += ", ingen absorbering sparad (den frågas vid träff).";
  else if (count == c.absorption.size()) line += ", absorbering: " + stored + ".";
  else line += ", absorbering: " + stored + " (övriga frågas vid träff).";
  return foldToColumns(line + "\n");
}

std::string noLongerInTheFight(const std::string& name, std::string_view notDone) {
  return foldToColumns(name + " är inte längre med i striden: en annan terminal tog bort " + name +
                       " eller började en ny strid." + (notDone.empty() ? "" : " " + std::string(notDone)) + "\n");
}

// Each part is folded by itself and ends its own line, so the values start on a new one.
std::string changedLines(const Combatant& c) { return foldToColumns(c.name + " är ändrad.\n") + defenderLine(c); }

std::string removedLine(const std::string& name) { return foldToColumns(name + " är borttagen ur striden.\n"); }

std::string nothingToUndo(const std::string& name) { return name + " har inga träffar att ångra.\n"; }

std::string noLongerTheLast(std::int64_t hit, const std::string& name) {
  return foldToColumns("Träff " + std::to_string(hit) + " är inte längre den senaste mot " + name +
                       ". Ingenting ångrades.\n");
}

std::string newFightLines(const std::string& kept) {
  if (kept.empty()) return "Striden har inga stridande än: den är redan ny.\n";
  // Escaped before folding, so that the fold works on the text as it is shown.
  return foldToColumns("En ny strid börjar. Den förra är sparad som " + escapedControls(kept) + ".\n");
}

}  // namespace skada
