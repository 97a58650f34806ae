#pragma once
// Takes the picture of each modal window as it appears and closes it again,
// so that a program can walk through its dialogs without a user. The picture
// is the window's contents under a drawn caption bar with its title, since a
// bare X server has no window manager to draw one.

#include <QString>
#include <QTimer>

class QWidget;

namespace trialsim::qt {

class DialogGrabber {
public:
    explicit DialogGrabber(QString directory);

    /// The file name (without ".png") of the next modal window's picture.
    void expect(const QString& name) { name_ = name; }

    /// Names of the pictures written so far, and of those that failed.
    int written() const { return written_; }
    int failed() const { return failed_; }

private:
    void poll();
    void take(QWidget& window);

    QString directory_;
    QString name_;
    QTimer timer_;
    QWidget* seen_ = nullptr;
    int settled_ticks_ = 0;
    int written_ = 0;
    int failed_ = 0;
};

} // namespace trialsim::qt
