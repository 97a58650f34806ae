/*
 * Saves a window's canvas as a BMP file, or paints it onto a paged printer or PDF device at screen
 * size, cutting its rows into page-high strips.
 */
#include "platform/qt/qt_window_export.h"

#include <QImage>
#include <QPainter>
#include <QPagedPaintDevice>

#include <algorithm>

namespace trialsim::qt {

bool save_bitmap(const QImage& canvas, const QString& path) { return canvas.save(path, "BMP"); }

bool print_canvas(const QImage& canvas, QPagedPaintDevice& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = painter.viewport();
    constexpr double screen_dpi = 96.0;
    const double scale = std::min(printer.logicalDpiX() / screen_dpi, page.width() / double(canvas.width()));
    // Rows per page follow from the scale; at 600 dpi, scale is 600/96 = 6.25 unless the page is
    // narrower, so a 6600-pixel page holds 1056 canvas rows.
    const int rows_per_page = std::max(1, static_cast<int>(page.height() / scale));
    for (int top = 0; top < canvas.height(); top += rows_per_page) {
        if (top > 0) printer.newPage();
        const int rows = std::min(rows_per_page, canvas.height() - top);
        painter.drawImage(QRectF(0, 0, canvas.width() * scale, rows * scale), canvas,
                          QRectF(0, top, canvas.width(), rows));
    }
    return painter.end();
}

} // namespace trialsim::qt
