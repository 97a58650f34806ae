#include "platform/qt/qt_frame_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>

namespace trialsim::qt {

FrameWindow::FrameWindow()
    : area_(new QMdiArea(this)), progress_text_(new QLabel(this)), progress_bar_(new QProgressBar(this)),
      stop_button_(new QPushButton("Stop", this)), stop_key_(new QShortcut(QKeySequence(Qt::Key_Escape), this))
{
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(area_);
    statusBar()->addWidget(progress_text_);
    statusBar()->addPermanentWidget(progress_bar_);
    statusBar()->addPermanentWidget(stop_button_);
    statusBar()->setSizeGripEnabled(false);
    stop_button_->setFocusPolicy(Qt::NoFocus); // the focus stays with the windows
    connect(stop_button_, &QPushButton::clicked, this, [this] { stop(); });
    // The frame is the program's only top-level window; a modal dialog still
    // takes its own Escape.
    stop_key_->setContext(Qt::ApplicationShortcut);
    stop_key_->setEnabled(false);
    connect(stop_key_, &QShortcut::activated, this, [this] { stop(); });
    // The status line takes room from the title window; it shows only during a run.
    statusBar()->hide();
}

void FrameWindow::set_fixed_size(bool fixed)
{
    if (fixed) {
        setFixedSize(size());
        return;
    }
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// The window manager keeps its own buttons unless the hints are customised.
void FrameWindow::set_maximize_box(bool shown)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (shown) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
}

void FrameWindow::show_progress(int done, int total)
{
    progress_text_->setText(QString("Simulating: %1 of %2 replicates").arg(done).arg(total));
    progress_bar_->setRange(0, total);
    progress_bar_->setValue(done);
    stop_button_->setEnabled(!stopping_);
    stop_key_->setEnabled(!stopping_);
    statusBar()->show();
}

void FrameWindow::hide_progress()
{
    statusBar()->hide();
    stop_key_->setEnabled(false);
    stopping_ = false;
}

// The run ends after the replicates under way; until the line goes away, the
// disabled button shows that the stop was taken.
void FrameWindow::stop()
{
    if (stopping_ || statusBar()->isHidden()) return;
    stopping_ = true;
    stop_button_->setEnabled(false);
    stop_key_->setEnabled(false);
    if (stop_routine_) stop_routine_();
}

void FrameWindow::closeEvent(QCloseEvent* event)
{
    if (const std::optional<std::string> question = close_question_ ? close_question_() : std::nullopt) {
        const auto answer = QMessageBox::question(this, QStringLiteral("Exit"), QString::fromStdString(*question),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    if (close_hook_) close_hook_();
    event->accept();
}

} // namespace trialsim::qt
