#pragma once
// Starting the desktop program on a windowing layer: the menus first, on the
// GUI thread, then the command loop on the program thread.

#include <optional>
#include <string>
#include <string_view>

#include "app/charts_command.h"

namespace trialsim {

struct CommandLoopContext;
struct ControlState;

inline constexpr std::string_view run_in_progress_exit_question =
    "A simulation is in progress. End the program now and lose the run?";

/// What Exit and the frame's close box ask before they end the program:
/// nothing while no run (simulation or power curve) is in progress.
std::optional<std::string> exit_question(const ControlState& control);

/// Installs the menus (their routines bound to the program's parts), the
/// progress display's stop and the question before ending a run, and starts `command_loop` on the layer's
/// program thread. `program` must live until the program thread has ended. `charts` shows the charts of View
/// > Charts (empty: the item only says when there is nothing to draw).
void start_desktop_program(CommandLoopContext& program, ChartsDisplay charts = {});

} // namespace trialsim
