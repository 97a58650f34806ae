#include "platform/qt/gui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <mutex>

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
    // Blocks until the GUI thread has run the call; the event loop there must
    // be running. Qt's queue and its wait order the two threads, but with
    // locks inside Qt's libraries, where ThreadSanitizer does not see them;
    // taking `handover` on either side of the work says the same in a way it
    // sees.
    std::mutex handover;
    handover.lock();
    handover.unlock();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            handover.lock();
            work();
            handover.unlock();
        },
        Qt::BlockingQueuedConnection);
    const std::scoped_lock after_the_work(handover);
}

} // namespace trialsim::qt
