/*
 * Lays combatants out as text tables for a screen of 80 columns. Both views turn each combatant
 * into a row of strings, numbered from 1 by its place in the list, and hand rows and headings to
 * one shared layout, which measures the cells before it writes a line. An empty list gives a
 * sentence instead of a table.
 */
#include "listeners/fight_list_view.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "console/columns.hpp"
#include "listeners/fight_texts.hpp"

namespace skada {

namespace {

constexpr std::size_t kNarrowestName = 8;
constexpr std::size_t kNameColumn = 1;  // the number stands before it

// Rows of cells under two header lines: the name left-aligned in what the other columns leave
// of 80, every other cell right-aligned as wide as its widest; no line ends in spaces.
std::string table(const std::vector<std::string_view>& overHeads, const std::vector<std::string_view>& heads,
                  const std::vector<std::vector<std::string>>& rows) {
  // `overHeads` and each row must have as many cells as `heads`, whose columns index them all
  // without a check.
  std::vector<std::size_t> widths(heads.size(), 0);
  for (std::size_t c = 0; c < heads.size(); ++c) {
    widths[c] = std::max(terminalColumns(heads[c]), terminalColumns(overHeads[c]));
    for (const auto& row : rows) {
      if (c != kNameColumn) widths[c] = std::max(widths[c], terminalColumns(row[c]));
    }
  }
  // With eight columns there are 7 spaces; if the seven other widths add up to 43, `others`
  // becomes 50 and the name gets 80 - 50 = 30 columns.
  std::size_t others = heads.size() - 1;  // one space between columns
  for (std::size_t c = 0; c < heads.size(); ++c) others += c != kNameColumn ? widths[c] : 0;
  // The test also keeps the unsigned subtraction from wrapping when the figures alone fill the
  // screen. The name then keeps its 8 columns, and the line, now too long, is folded below.
  widths[kNameColumn] = others + kNarrowestName < kScreenColumns ? kScreenColumns - others : kNarrowestName;
  auto line = [&](auto cell) {
    std::string text;
    for (std::size_t c = 0; c < heads.size(); ++c) {
      if (c != 0) text += ' ';
      text += c == kNameColumn ? padToColumns(cutToColumns(cell(c), widths[c]), widths[c])
                               : padToColumns(cell(c), widths[c], true);
    }
    // For a line of spaces only, npos + 1 is 0 and the whole line is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return foldToColumns(text) + "\n";
  };
  // The upper header line is left out when none of its cells has text, as in the defenders' table.
  const bool overHeaded = std::any_of(overHeads.begin(), overHeads.end(), [](auto head) { return !head.empty(); });
  std::string text = overHeaded ? line([&](std::size_t c) { return std::string(overHeads[c]); }) : "";
  text += line([&](std::size_t c) { return std::string(heads[c]); });
  for (const auto& row : rows) text += line([&](std::size_t c) { return row[c]; });
  return text;
}

}  // namespace

std::string combatantTable(const std::vector<CombatantSummary>& list) {
  if (list.empty()) return "Inga stridande än.\n";
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const CombatantSummary& c = list[i];
    rows.push_back({std::to_string(i + 1), c.combatant.name, std::to_string(c.hits), decimalText(c.tally.trauma),
                    decimalText(c.tally.pain), decimalText(c.tally.bleedRate), std::to_string(c.brokenBones),
                    std::to_string(c.severedParts)});
  }
  // The cells pushed above must follow these headings in order. Split over two lines, the bleeding
  // heading asks for 10 columns; in one piece it would ask for 13.
  return table({"", "", "", "", "", "Blödnings-", "Brutna", "Avhuggna"},
               {"Nr", "Namn", "Träffar", "Trauma", "Smärta", "takt", "ben", "delar"}, rows);
}

std::string defenderTable(const std::vector<CombatantSummary>& list) {
  if (list.empty()) return "Inga stridande än.\n";
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Combatant& c = list[i].combatant;
    std::vector<std::string> row{std::to_string(i + 1), c.name, std::to_string(c.strength), std::to_string(c.toughness)};
    // The cells come in the order of `absorption`, which must therefore be that of the seven area
    // headings. A stored 0 shows as 0, not as a dash.
    for (const auto& absorption : c.absorption) row.push_back(absorption ? std::to_string(*absorption) : "-");
    rows.push_back(std::move(row));
  }
  return table({"", "", "", "", "", "", "", "", "", "", ""},
               {"Nr", "Namn", "Styrka", "Tålighet", "Huvud", "V arm", "H arm", "Bröstk.", "Buk", "V ben", "H ben"},
               rows) +
         "Absorbering per kroppsdel; V = vänster, H = höger, - = inget sparat.\n";
}

}  // namespace skada
