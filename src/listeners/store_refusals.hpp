// What the fight says of a file it cannot use, or of a change it could not save: the console
// prints it, and the module hands the same words to the page.
#pragma once

#include <string>

#include "fight/fight_store.hpp"

namespace skada {

// The one message for each file the fight cannot use, naming it `path`: "skada: PATH ...\n", the
// path's control bytes escaped (escapedControls).
std::string storeRefusal(const std::string& path, StoreStatus status);
// The same for a look, which saves nothing: a full disk or an I/O error is told as a failed read.
std::string readRefusal(const std::string& path, StoreStatus status);
// Why a file of more than one name is refused, without what became of it: "skada: PATH har fler
// än ett namn ... ta bort de andra namnen." (the console's refusal and the package's share it).
std::string twoNamesOf(const std::string& path);

}  // namespace skada
