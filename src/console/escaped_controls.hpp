// A text from outside (a file's path, an argument) shown on a terminal as it stands: its control
// bytes written out in the C manner, so that nothing in it moves the cursor, clears the screen or
// sets the title.
#pragma once

#include <string>
#include <string_view>

namespace skada {

// `text` with each control character written as an escape: \a \b \t \n \v \f \r and \e for those
// bytes, \xNN (two capital hexadecimal digits) for every other byte below 0x20, for 0x7F, for
// each byte of a C1 control (U+0080 to U+009F, in UTF-8 "\xC2\x9B") and for each byte that is
// not part of well-formed UTF-8. Everything else, a backslash too, is kept byte for byte, so a
// text without controls comes back unchanged (a Windows path keeps its backslashes).
std::string escapedControls(std::string_view text);

}  // namespace skada
