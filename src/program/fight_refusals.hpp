// What the fight says of a file it cannot use, or a change it could not save, and its exit status.
#pragma once

#include <string>
#include <string_view>

#include "console/output.hpp"
#include "fight/fight_store.hpp"

namespace skada {

inline constexpr int kExitNotAFight = 3;
inline constexpr int kExitNewerFight = 4;
inline constexpr int kExitCannotWrite = 5;
inline constexpr int kExitNotSaved = 6;
inline constexpr int kExitNothingToUndo = 7;
inline constexpr int kExitDamagedFight = 8;
inline constexpr int kExitNoFight = 9;  // --status or --undo of a file that does not exist
inline constexpr int kExitNotOneFile = 10;  // a file of two names, or another file under its path

// `text` to `sink` as it is.
inline void tell(ByteSink& sink, std::string_view text) { sink.write(text.data(), text.size()); }

// The one message for each file it cannot use, and its exit status.
int cannotUse(ByteSink& err, const std::string& path, StoreStatus status);
// The same for a look, which saves nothing: a full disk or an I/O error is told as a failed read.
int cannotRead(ByteSink& err, const std::string& path, StoreStatus status);

}  // namespace skada
