#include "platform/qt/qt_frame_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QStatusBar>

namespace trialsim::qt {

FrameWindow::FrameWindow()
    : area_(new QMdiArea(this)), progress_text_(new QLabel(this)), progress_bar_(new QProgressBar(this))
{
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(area_);
    statusBar()->addWidget(progress_text_);
    statusBar()->addPermanentWidget(progress_bar_);
    statusBar()->setSizeGripEnabled(false);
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
    statusBar()->show();
}

void FrameWindow::hide_progress()
{
    statusBar()->hide();
}

void FrameWindow::closeEvent(QCloseEvent* event)
{
    if (close_hook_) close_hook_();
    event->accept();
}

} // namespace trialsim::qt
