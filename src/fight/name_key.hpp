// The name a combatant is kept under and the key it is known by, from Unicode's own data
// (utf8proc, third_party/utf8proc/): the name in its composed normal form (NFC), so that "Å"
// typed as one character, as "A" and a ring above, or as the Ångström sign is one letter; and
// its key, the name's full case folding in that form, so that "gudrun" and "GUDRUN" are Gudrun
// and "STRASSE" is "Straße". The same on every system and in every locale; the name itself keeps
// its case.
#pragma once

#include <string>
#include <string_view>

namespace skada {

// `name` in NFC; a text that is not UTF-8 comes back as it is.
std::string normalName(std::string_view name);
// The key of `name`: NFC with full case folding; a text that is not UTF-8 comes back as it is.
std::string nameKey(std::string_view name);

}  // namespace skada
