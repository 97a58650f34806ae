#pragma once
// View > Charts on Qt: one charts window, a child of the frame, made on first
// use and redrawn with the results each time the item is chosen.

#include <functional>

#include "app/charts_command.h"

namespace trialsim {

struct SweepResults;

namespace qt {
class QtWindowLayer;
}

/// The display to hand to start_desktop_program. Its saves ask through the
/// layer's file chooser and say failures in the layer's message box.
ChartsDisplay desktop_charts(qt::QtWindowLayer& windows);

/// Run > Power Curve's chart, in a window of its own beside View > Charts.
/// Called on the program thread; the drawing is handed to the GUI thread.
std::function<void(const SweepResults&)> desktop_power_curve(qt::QtWindowLayer& windows);

} // namespace trialsim
