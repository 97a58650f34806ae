#pragma once
// Takes the picture of each modal window as it appears and closes it again,
// so that a program can walk through its dialogs without a user. The picture
// is the window's contents under a drawn caption bar with its title, since a
// bare X server has no window manager to draw one. A window that nothing was
// expected for is closed without a picture.

#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

namespace trialsim::qt {

class DialogGrabber {
public:
    explicit DialogGrabber(QString directory);

    /// What to do with the next modal window: take its picture as `name`
    /// (".png" added; none when empty), then `then` (closes it when empty).
    void expect(const QString& name, std::function<void(QWidget&)> then = {});

    /// Names of the pictures written so far, and of those that failed.
    int written() const { return written_; }
    int failed() const { return failed_; }

private:
    void poll();
    void take(QWidget& window, const QString& name);

    struct Expected {
        QString name;
        std::function<void(QWidget&)> then;
    };

    QString directory_;
    std::deque<Expected> expected_;
    QTimer timer_;
    QWidget* seen_ = nullptr;
    int settled_ticks_ = 0;
    int written_ = 0;
    int failed_ = 0;
};

} // namespace trialsim::qt
