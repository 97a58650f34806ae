#pragma once
// Starting the desktop program on a windowing layer: the menus first, on the
// GUI thread, then the command loop on the program thread.

#include "app/charts_command.h"

namespace trialsim {

struct CommandLoopContext;

/// Installs the menus (their routines bound to the program's parts) and the
/// progress display's stop, and starts `command_loop` on the layer's program
/// thread. `program` must live
/// until the program thread has ended. `charts` shows the charts of View >
/// Charts (empty: the item only says when there is nothing to draw).
void start_desktop_program(CommandLoopContext& program, ChartsDisplay charts = {});

} // namespace trialsim
