/*
 * Prints text lines as paged, selectable text. lay_out_text_pages fixes one font size for the
 * whole document, at most 10 points, at which the widest line fits the printable width. From that
 * size it derives the line spacing, the body's top and the lines per page. paint_text_page draws
 * one page's header, rule and lines from that layout, and print_text runs it for each page,
 * calling newPage between them.
 */
#include "platform/qt/qt_text_printing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPagedPaintDevice>

#include <algorithm>
#include <cmath>

namespace trialsim::qt {
namespace {

constexpr double largest_point_size = 10.0;
constexpr double header_gap_lines = 0.5; // between the rule and the first line

constexpr double smallest_point_size = 1.0;

double widest_advance(const QFont& font, QPaintDevice& device, const QStringList& lines)
{
    const QFontMetricsF metrics(font, &device);
    double widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString page_label(int index, int count) { return QString("Page %1 of %2").arg(index + 1).arg(count); }

} // namespace

TextPages lay_out_text_pages(QPaintDevice& device, const QRectF& page, const QStringList& lines, QFont font)
{
    font.setPointSizeF(largest_point_size);
    const double widest = widest_advance(font, device, lines);
    // Glyph advances do not scale exactly with the size: start from the
    // proportional size and step down until the widest line fits.
    if (widest > page.width()) {
        // For example, a widest line of 1200 pixels at 10 points on an 800-pixel width gives
        // floor(10 × 800 / 1200 × 10) / 10 = 6.6 points. The loop then steps down by 0.1 point
        // while the widest line still overflows, stopping at 1 point.
        double size = std::floor(largest_point_size * page.width() / widest * 10.0) / 10.0;
        font.setPointSizeF(size);
        while (size > smallest_point_size && widest_advance(font, device, lines) > page.width()) {
            size -= 0.1;
            font.setPointSizeF(size);
        }
    }

    const QFontMetricsF metrics(font, &device);
    TextPages pages{font, page, metrics.lineSpacing(), 0, 1, 1};
    // The header takes one line, and a half-line gap follows the rule: with a line height of 20,
    // the body starts 30 pixels below the page top.
    pages.body_top = page.top() + (1.0 + header_gap_lines) * pages.line_height;
    const double body_height = page.bottom() - pages.body_top;
    pages.lines_per_page = std::max(1, static_cast<int>(body_height / pages.line_height));
    const auto count = static_cast<int>(lines.size());
    // This rounds up: 130 lines at 60 a page make 3 pages. An empty list still makes one page
    // carrying only the header.
    pages.page_count = std::max(1, (count + pages.lines_per_page - 1) / pages.lines_per_page);
    return pages;
}

void paint_text_page(QPainter& painter, const TextPages& pages, const QStringList& lines, const QString& heading,
                     int index)
{
    painter.setFont(pages.font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(pages.font, painter.device());
    const QRectF& page = pages.page;
    const double baseline = page.top() + metrics.ascent();
    painter.drawText(QPointF(page.left(), baseline), heading);
    const QString label = page_label(index, pages.page_count);
    painter.drawText(QPointF(page.right() - metrics.horizontalAdvance(label), baseline), label);
    const double rule = page.top() + pages.line_height;
    painter.drawLine(QPointF(page.left(), rule), QPointF(page.right(), rule));

    const auto count = static_cast<int>(lines.size());
    const int first = index * pages.lines_per_page;
    const int end = std::min(count, first + pages.lines_per_page);
    for (int i = first; i < end; ++i) {
        const double top = pages.body_top + (i - first) * pages.line_height;
        painter.drawText(QPointF(page.left(), top + metrics.ascent()), lines[i]);
    }
}

bool print_text(const QStringList& lines, const QString& heading, const QFont& font, QPagedPaintDevice& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The layout uses the painter's viewport, in device pixels, which is known only once begin has
    // succeeded.
    const TextPages pages = lay_out_text_pages(printer, QRectF(painter.viewport()), lines, font);
    for (int index = 0; index < pages.page_count; ++index) {
        if (index > 0) printer.newPage();
        paint_text_page(painter, pages, lines, heading, index);
    }
    return painter.end();
}

} // namespace trialsim::qt
