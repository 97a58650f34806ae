#pragma once
// View > Charts on Qt: one charts window, a child of the frame, made on first
// use and redrawn with the results each time the item is chosen.

#include "app/charts_command.h"

namespace trialsim {

namespace qt {
class QtWindowLayer;
}

/// The display to hand to start_desktop_program. Its saves ask through the
/// layer's file chooser and say failures in the layer's message box.
ChartsDisplay desktop_charts(qt::QtWindowLayer& windows);

} // namespace trialsim
