// The questions of a fight, apart from those of its hits: who is struck, the defender's strength,
// toughness and armour (and a change of them, each value kept on an empty line), picking one from
// a table, a yes or no, and what next after a hit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/dialogue.hpp"
#include "fight/fight_store.hpp"

namespace skada {

// Each false when the input ends before the last answer.

// `screen` (the list of combatants, ending in the question) on a cleared screen, and the line the
// game master types: at most a name's longest and one byte more, the rest of a longer line dropped.
bool askWhoIsStruck(Dialogue& dialogue, const std::string& screen, std::string& line);
// The number of the list a typed line picks: a whole number alone, from 0 (the end) on.
std::optional<std::size_t> listNumber(const std::string& line);
// Why `name` may not name a combatant, as the list's notice; empty where it may.
std::string_view nameRefusal(std::string_view name);

// Strength, toughness and, if the game master wants, the armour of each body area.
bool askDefender(Dialogue& dialogue, Combatant& c);
// Each value shown as it is now, and kept on an empty line.
bool askDefenderAgain(Dialogue& dialogue, Combatant& c);
// A number from 0 to `count` under `screen`, on a cleared screen.
bool askPick(Dialogue& dialogue, const std::string& screen, std::string_view question, std::size_t count,
             std::int64_t& number);
// A yes (1) or no (anything else) to what `question` says, on a cleared screen.
bool askConfirm(Dialogue& dialogue, const std::string& question, std::string_view yes, bool& confirmed);

// The answers of the question after a hit, as its menu numbers them.
enum class WhatNext : std::int32_t { anotherHit = 1, undo, change, end, remove, newFight };

// The question after a hit, its answers 1 to 6.
std::string whatNextMenu(const std::string& name);
// What next after a hit on `name`: as typed, any answer the menu does not have another hit.
bool askWhatNext(Dialogue& dialogue, const std::string& name, WhatNext& next);

}  // namespace skada
