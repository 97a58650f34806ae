#pragma once
// The dialogs' font. Every template asks for "MS Sans Serif" at 8 points, a
// bitmap face sized for 96-dpi screens that no platform we run on still has;
// its closest equivalent is the font the platform itself uses for dialogs.

#include <QFont>

namespace trialsim::qt {

/// The font of every template dialog and message box: the platform's dialog
/// font, never smaller than the templates' 8 points.
QFont dialog_font();

} // namespace trialsim::qt
