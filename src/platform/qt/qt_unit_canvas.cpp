/*
 * Keeps one unit's drawing in a QImage that any thread may draw into under the canvas mutex.
 * Drawing steps use the current colour, pen point and font. write_record draws the next text row
 * in the record font, growing the image downwards, and keeps the row's text. clear and resize
 * blank the image, drop the records and bump the generation. After each visible change, the
 * on_change callback runs outside the lock.
 */
#include "platform/qt/qt_unit_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdlib>

#include "platform/qt/qt_font_matching.h"
#include "platform/window_palette.h"

namespace trialsim::qt {
namespace {

QRgb rgb(int colour)
{
    const PaletteColour c = palette_colour(colour);
    return qRgb(c.red, c.green, c.blue);
}

QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

constexpr int record_margin = 2; // pixels left of every record

} // namespace

UnitCanvas::UnitCanvas(QSize size) : image_(size, QImage::Format_RGB32), record_font_(record_font())
{
    image_.fill(rgb(background_));
    font_ = match_font({"Arial", 16});
}

void UnitCanvas::set_colour(int colour)
{
    std::scoped_lock lock(mutex_);
    colour_ = colour;
}

void UnitCanvas::set_background_colour(int colour)
{
    std::scoped_lock lock(mutex_);
    background_ = colour;
}

void UnitCanvas::set_text_colour(int colour)
{
    std::scoped_lock lock(mutex_);
    text_colour_ = colour;
}

void UnitCanvas::clear()
{
    {
        std::scoped_lock lock(mutex_);
        image_.fill(rgb(background_));
        next_row_ = 0;
        records_.clear();
        // A new generation tells views that row numbers no longer refer to the same records.
        ++generation_;
    }
    // This is called after the lock is released, because the callback may read the canvas and
    // std::mutex is not recursive.
    changed();
}

void UnitCanvas::fill_rectangle(int x1, int y1, int x2, int y2)
{
    {
        std::scoped_lock lock(mutex_);
        QPainter painter(&image_);
        // The corners may come in either order, and both are included: (10,5) and (3,2) fill x 3
        // to 10 and y 2 to 5.
        painter.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
                         QColor(rgb(colour_)));
    }
    changed();
}

void UnitCanvas::move_to(int x, int y)
{
    std::scoped_lock lock(mutex_);
    pen_ = {x, y};
}

// Bresenham's line, both ends set, pixel by pixel: the bevels and outlines
// are one pixel wide and must land exactly where they are meant to.
void UnitCanvas::line_to(int x, int y)
{
    {
        std::scoped_lock lock(mutex_);
        const QRgb value = rgb(colour_);
        int x0 = pen_.x(), y0 = pen_.y();
        const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
        const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
        // error tracks dx + dy, where dy is negative. Each step moves x, y or both towards the
        // end, and the end pixel is set before the loop stops. Pixels off the image are skipped,
        // so a line may run past the canvas.
        int error = dx + dy;
        for (;;) {
            if (image_.rect().contains(x0, y0)) image_.setPixel(x0, y0, value);
            if (x0 == x && y0 == y) break;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += sx;
            }
            if (twice <= dx) {
                error += dx;
                y0 += sy;
            }
        }
        // The pen stays at the end point, so successive line_to calls join up.
        pen_ = {x, y};
    }
    changed();
}

void UnitCanvas::select_font(const QFont& font)
{
    std::scoped_lock lock(mutex_);
    font_ = font;
}

int UnitCanvas::text_width(std::string_view text) const
{
    std::scoped_lock lock(mutex_);
    return QFontMetrics(font_).horizontalAdvance(latin1(text));
}

void UnitCanvas::draw_text(std::string_view text)
{
    {
        std::scoped_lock lock(mutex_);
        QPainter painter(&image_);
        painter.setFont(font_);
        painter.setPen(QColor(rgb(colour_)));
        // The pen point is the text's top; the baseline lies one ascent below it.
        painter.drawText(QPoint(pen_.x(), pen_.y() + QFontMetrics(font_).ascent()), latin1(text));
    }
    changed();
}

void UnitCanvas::write_record(std::string_view text)
{
    {
        std::scoped_lock lock(mutex_);
        const QFontMetrics metrics(record_font_);
        grow_for_row(next_row_);
        QPainter painter(&image_);
        painter.setFont(record_font_);
        painter.setPen(QColor(rgb(text_colour_)));
        // Row n's top is n line heights down: with a 15-pixel line, row 3 starts at y = 45.
        painter.drawText(QPoint(record_margin, next_row_ * metrics.height() + metrics.ascent()), latin1(text));
        ++next_row_;
        records_.emplace_back(text);
    }
    changed();
}

void UnitCanvas::grow_for_row(int row)
{
    // The image only ever grows. For row 40 at a 15-pixel line it must be 615 pixels tall; the old
    // content stays at the top and the rest takes the background colour.
    const int bottom = (row + 1) * QFontMetrics(record_font_).height();
    if (bottom <= image_.height()) return;
    QImage taller(image_.width(), bottom, QImage::Format_RGB32);
    taller.fill(rgb(background_));
    QPainter(&taller).drawImage(0, 0, image_);
    image_ = taller;
}

void UnitCanvas::resize(QSize size)
{
    {
        std::scoped_lock lock(mutex_);
        image_ = QImage(size, QImage::Format_RGB32);
        image_.fill(rgb(background_));
        next_row_ = 0;
        records_.clear();
        ++generation_;
    }
    changed();
}

QSize UnitCanvas::text_grid_size(int columns, int rows) const
{
    std::scoped_lock lock(mutex_);
    const QFontMetrics metrics(record_font_);
    // The advance of M is the column width of the monospace face, and the margins add 2 pixels on
    // each side.
    return {2 * record_margin + columns * metrics.horizontalAdvance(QLatin1Char('M')), rows * metrics.height()};
}

QSize UnitCanvas::size() const
{
    std::scoped_lock lock(mutex_);
    return image_.size();
}

QImage UnitCanvas::snapshot() const
{
    std::scoped_lock lock(mutex_);
    // copy() makes a deep copy, so the snapshot shares no pixels with the canvas once the lock is
    // released.
    return image_.copy();
}

std::vector<std::string> UnitCanvas::records() const
{
    std::scoped_lock lock(mutex_);
    return records_;
}

int UnitCanvas::generation() const
{
    std::scoped_lock lock(mutex_);
    return generation_;
}

void UnitCanvas::paint(QPainter& painter, const QRect& exposed) const
{
    std::scoped_lock lock(mutex_);
    painter.drawImage(exposed.topLeft(), image_, exposed);
}

void UnitCanvas::on_change(std::function<void()> callback)
{
    std::scoped_lock lock(mutex_);
    changed_ = std::move(callback);
}

void UnitCanvas::changed()
{
    // Copying the callback under the lock lets on_change replace it while another thread is
    // calling it.
    std::function<void()> callback;
    {
        std::scoped_lock lock(mutex_);
        callback = changed_;
    }
    if (callback) callback();
}

} // namespace trialsim::qt
