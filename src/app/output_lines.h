#pragma once
// Lines that a Run menu command shows in the output window below the last
// run's report, which stays what "Save as a text file" writes: the window
// shows a copy with the lines appended.

#include <string>
#include <string_view>
#include <vector>

namespace trialsim {

struct CommandLoopContext;

/// The output window draws its lines as Latin-1: `text` with its UTF-8
/// characters of Latin-1 ("±") as their Latin-1 bytes, other bytes as they are.
std::string latin1_text(std::string_view text);

/// On the program thread, each line as latin1_text gives it; false when the output window cannot show them
/// (the program must end).
bool show_below_report(CommandLoopContext& program, const std::vector<std::string>& lines);

} // namespace trialsim
