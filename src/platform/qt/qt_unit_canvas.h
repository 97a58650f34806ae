#pragma once
// The persistent canvas of one unit's window: an image that every drawing
// step and text record goes into and that the window repaints from. The
// program thread draws into it directly, under the canvas's own lock, and
// never waits for the GUI thread; the window is told to repaint afterwards.
//
// Each canvas keeps its unit's pen: drawing, background and text colours, the
// current point, the selected font, and the row of the next text record. It
// also keeps the texts of the records, so that a text window prints as text.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QRect;

namespace trialsim::qt {

class UnitCanvas {
public:
    explicit UnitCanvas(QSize size);

    void set_colour(int colour);
    void set_background_colour(int colour);
    void set_text_colour(int colour);
    void clear();
    void fill_rectangle(int x1, int y1, int x2, int y2);
    void move_to(int x, int y);
    void line_to(int x, int y);
    void select_font(const QFont& font);
    int text_width(std::string_view text) const;
    void draw_text(std::string_view text);
    void write_record(std::string_view text);

    /// A new blank canvas of `size` in the background colour; records start at the top.
    void resize(QSize size);
    /// The canvas size that shows `columns` x `rows` text records.
    QSize text_grid_size(int columns, int rows) const;

    QSize size() const;
    /// A copy of the image, for saving and printing.
    QImage snapshot() const;
    /// The text records written since the canvas was last cleared or resized.
    std::vector<std::string> records() const;
    /// Counts the clears and resizes: records are the same lines while it stays.
    int generation() const;
    /// Paints the part `exposed` of the image (GUI thread).
    void paint(QPainter& painter, const QRect& exposed) const;

    /// Called after every change, on the thread that made it, without the lock.
    void on_change(std::function<void()> callback);

private:
    void changed();
    void grow_for_row(int row); // under the lock

    mutable std::mutex mutex_;
    QImage image_;
    int colour_ = 15;
    int background_ = 0;
    int text_colour_ = 15;
    QPoint pen_;
    QFont font_;
    QFont record_font_;
    int next_row_ = 0;
    int generation_ = 0;
    std::vector<std::string> records_; // the rows' texts, for printing them as text
    std::function<void()> changed_;
};

} // namespace trialsim::qt
