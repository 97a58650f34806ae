#pragma once
// Printing a text window as a document: its records as text in the window's
// fixed-pitch font, so that the printout, and a PDF made of it, is sharp and
// its text can be selected and searched. Each page starts with a header line,
// the program and the window at the left and "Page n of m" at the right,
// ruled off from the text below it.

#include <QFont>
#include <QRectF>
#include <QStringList>

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;

namespace trialsim::qt {

/// The pages of a text printout on one device.
struct TextPages {
    QFont font;             // the records' face at the printing size
    QRectF page;            // the printable area, device pixels
    double line_height = 0; // device pixels from one line to the next
    double body_top = 0;    // y of the first line's top, below the header
    int lines_per_page = 1;
    int page_count = 1;
};

/// The largest print size up to 10 points at which the widest of `lines`
/// fits the width of `page`, and how many lines a page then holds.
TextPages lay_out_text_pages(QPaintDevice& device, const QRectF& page, const QStringList& lines, QFont font);

/// Page `index` (0-based) of `lines` under `heading`.
void paint_text_page(QPainter& painter, const TextPages& pages, const QStringList& lines, const QString& heading,
                     int index);

/// Prints `lines` page by page on a printer or a PDF writer; false when it
/// cannot be started.
bool print_text(const QStringList& lines, const QString& heading, const QFont& font, QPagedPaintDevice& printer);

} // namespace trialsim::qt
