#pragma once
// Lines that a Run menu command shows in the output window below the last
// run's report, which stays what "Save as a text file" writes: the window
// shows a copy with the lines appended.

#include <string>
#include <vector>

namespace trialsim
{

struct CommandLoopContext;

/// On the program thread; false when the output window cannot show them
/// (the program must end).
bool show_below_report(CommandLoopContext& program, const std::vector<std::string>& lines);

} // namespace trialsim
