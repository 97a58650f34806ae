#pragma once
// Fonts of the windowing layer's font requests on Qt. The requests name
// Windows faces; the nearest available face stands in (Times New Roman and
// Arial by their metric-compatible Liberation faces where installed), and the
// requested height is the character cell height in pixels, as on the system
// the requests were written for: the largest pixel size whose line height
// (ascent + descent) fits the cell.

#include <QFont>

#include "platform/font_request.h"

namespace trialsim::qt {

/// Registers the stand-ins for the Windows faces; call once before matching.
void install_font_substitutes();

/// The font that best fits `request`.
QFont match_font(const FontRequest& request);

/// The monospace font of text records: one character cell is the unit of a
/// window's text columns and rows.
QFont record_font();

} // namespace trialsim::qt
