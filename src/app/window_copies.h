#pragma once
// The layer's built-in "Save as a bitmap file..." and "Print simulation
// results..." copy the window in front. During a run the output window is
// still blank, so both are refused then, the way saving the text is.

#include <string_view>

#include "platform/window_layer.h"

namespace trialsim {

struct ControlState;

inline constexpr std::string_view print_in_progress_text = "Not printing, simulation is in progress... ";
inline constexpr std::string_view printing_error_caption = "Printing Error";

/// True when no run is in progress. Otherwise false, after a message box
/// with a stop icon: for the bitmap the text save's "Not writing, simulation
/// is in progress... " under "Writing Error", for printing "Not printing,
/// simulation is in progress... " under "Printing Error".
bool window_copy_allowed(WindowLayer& windows, const ControlState& control, MenuAction::Kind command);

} // namespace trialsim
