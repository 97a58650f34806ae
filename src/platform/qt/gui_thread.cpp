#include "platform/qt/gui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace trialsim::qt {

bool on_gui_thread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void run_on_gui_thread(const std::function<void()>& work)
{
    if (on_gui_thread()) {
        work();
        return;
    }
    // Blocks until the GUI thread has run the call; the event loop there must be running.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&work] { work(); }, Qt::BlockingQueuedConnection);
}

} // namespace trialsim::qt
