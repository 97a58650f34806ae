/*
 * Takes a picture of each modal window once it has stayed up a few timer ticks, then runs its
 * action or closes it. Each window that settles takes the front entry of the expectation queue, in
 * the order the windows appear. An empty name means no picture. The timer runs from construction,
 * so entries must be queued before their window opens. seen_ and settled_ticks_ track which window
 * is settling, and written_ and failed_ count the saved files.
 */
#include "dialog_grabber.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace trialsim::qt {
namespace {

// With three ticks, the picture comes on the third tick that sees the same window, about 40 to 60
// ms after it appears.
constexpr int poll_interval_ms = 20;
/// Ticks a window must have been shown before its picture is taken, so that
/// its first paint is done.
constexpr int ticks_before_picture = 3;

constexpr QColor frame_colour{0x6f, 0x6f, 0x6f};
constexpr QColor caption_colour{0x1f, 0x3a, 0x70};

/// The window's contents under a caption bar with its title and close box.
QImage framed(const QPixmap& contents, const QString& title, const QFont& font)
{
    QFont caption_font = font;
    caption_font.setBold(true);
    const QFontMetrics metrics(caption_font);
    const int border = 2;
    const int bar = metrics.height() + 10;
    // Logical size, so that the frame and the contents match when the device pixel ratio is above
    // 1.
    const QSize size = contents.deviceIndependentSize().toSize();
    QImage image(size.width() + 2 * border, size.height() + bar + border, QImage::Format_RGB32);
    image.fill(frame_colour);
    QPainter painter(&image);
    painter.fillRect(QRect(border, border, size.width(), bar - border), caption_colour);
    painter.setFont(caption_font);
    painter.setPen(Qt::white);
    // For a font height of 16, bar is 26. The close box is then 18 by 16, starting 24 pixels from
    // the right edge, and the title ends 6 pixels before it.
    const QRect close_box(image.width() - border - bar + 4, border + 3, bar - 8, bar - 8 - border);
    const QRect title_area(border + 6, border, close_box.left() - border - 12, bar - border);
    painter.drawText(title_area, Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(title, Qt::ElideRight, title_area.width()));
    painter.drawRect(close_box);
    painter.drawLine(close_box.topLeft() + QPoint(3, 3), close_box.bottomRight() - QPoint(3, 3));
    painter.drawLine(close_box.topRight() + QPoint(-3, 3), close_box.bottomLeft() + QPoint(3, -3));
    painter.drawPixmap(QRect(QPoint(border, bar), size), contents);
    return image;
}

} // namespace

DialogGrabber::DialogGrabber(QString directory) : directory_(std::move(directory))
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(poll_interval_ms);
}

void DialogGrabber::expect(const QString& name, std::function<void(QWidget&)> then)
{
    expected_.push_back({name, std::move(then)});
}

void DialogGrabber::poll()
{
    // In a nested modal loop, this is the innermost modal window.
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr || !window->isVisible()) {
        seen_ = nullptr;
        return;
    }
    if (window != seen_) {
        seen_ = window;
        settled_ticks_ = 0;
    }
    if (++settled_ticks_ < ticks_before_picture) return;
    // A window still open three ticks later, such as one its action left open, takes the next
    // entry.
    seen_ = nullptr;
    Expected next;
    // With nothing queued, the default entry gives no picture and a close.
    if (!expected_.empty()) {
        next = std::move(expected_.front());
        expected_.pop_front();
    }
    if (!next.name.isEmpty()) take(*window, next.name);
    // Queued: the action may run a nested modal loop, in which this timer
    // must go on firing.
    QMetaObject::invokeMethod(
        window,
        [window, then = std::move(next.then)] {
            if (then)
                then(*window);
            else
                window->close();
        },
        Qt::QueuedConnection);
}

void DialogGrabber::take(QWidget& window, const QString& name)
{
    const QString file = QDir(directory_).filePath(name + ".png");
    const QImage picture = framed(window.grab(), window.windowTitle(), window.font());
    if (picture.save(file, "PNG", 0)) { // 0: the strongest compression
        ++written_;
        std::printf("%s  %dx%d\n", qPrintable(file), picture.width(), picture.height());
    } else {
        ++failed_;
        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
    }
}

} // namespace trialsim::qt
