// What a text of a fight may be: the one rule the program holds to when it writes a name,
// a bone or a wound text, and when it reads one back. The texts go to the terminal and into JSON.
#pragma once

#include <cstddef>
#include <string_view>

namespace skada {

inline constexpr std::size_t kLongestName = 64;  // bytes of UTF-8

enum class TextFault { none, empty, tooLong, controlCharacter, notUtf8, onlyDigits, invisibleCharacter };

// A stored text: not empty, UTF-8 in its shortest form, without control characters (C0, DEL, C1),
// so without a line break: a text of several lines is kept as one text a line.
TextFault textFault(std::string_view text);

// A combatant's name: a stored text of at most kLongestName bytes, and not only digits (those
// pick a combatant from the list by its number). What a fight's file may hold: a file of an
// earlier version may hold a name that a new one could not have (below).
TextFault nameFault(std::string_view name);

// A name typed for a new combatant, as it will be kept (in NFC, name_key.hpp): a name by
// nameFault, without a character that shows nothing (a format character such as a direction
// mark or a zero-width joiner, one Unicode says to ignore, a line or paragraph separator, or any
// other of no width that is not a mark on the letter before it), so that two names that look
// alike on the screen are alike.
TextFault newNameFault(std::string_view name);

}  // namespace skada
