#pragma once
// The built-in commands' output: a window's whole canvas as a bitmap file,
// and on a printer, page after page at screen size or narrower.

#include <QString>

class QImage;
class QPrinter;

namespace trialsim::qt {

/// Writes `canvas` as a Windows bitmap (BMP); false when it cannot be written.
bool save_bitmap(const QImage& canvas, const QString& path);

/// Prints `canvas` at its screen size (96 pixels to the inch), shrunk to the
/// page width when wider, cut into as many pages as its height needs.
/// False when the printer cannot be started.
bool print_canvas(const QImage& canvas, QPrinter& printer);

} // namespace trialsim::qt
