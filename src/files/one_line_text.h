#pragma once
// Texts from the user's files and command lines inside the tools' messages.
// Every message is one line; a key, value or JSON string that holds a line
// break or another control character would break it, or move the cursor of
// a terminal. Such characters are written as escapes.

#include <string>
#include <string_view>

namespace trialsim {

/// `text` with each control character (below 0x20, and 0x7f) written as
/// \n, \r, \t or \xNN; everything else as it is.
std::string one_line_text(std::string_view text);

} // namespace trialsim
