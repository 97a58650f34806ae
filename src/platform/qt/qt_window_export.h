#pragma once
// The built-in commands' output: a window's whole canvas as a bitmap file,
// and a drawing on a printer (or a PDF file), page after page at screen size
// or narrower. Text windows print as text (qt_text_printing.h).

#include <QString>

class QImage;
class QPagedPaintDevice;

namespace trialsim::qt {

/// Writes `canvas` as a Windows bitmap (BMP); false when it cannot be written.
bool save_bitmap(const QImage& canvas, const QString& path);

/// Prints `canvas` at its screen size (96 pixels to the inch), shrunk to the
/// page width when wider, cut into as many pages as its height needs.
/// False when the printer cannot be started.
bool print_canvas(const QImage& canvas, QPagedPaintDevice& printer);

} // namespace trialsim::qt
