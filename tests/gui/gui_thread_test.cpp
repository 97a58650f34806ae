/*
 * Checks that run_on_gui_thread, called from a second thread, runs its work on the QApplication's
 * thread and returns only after that work is done. The second thread then posts a quit so that
 * exec returns and the results can be checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <thread>

#include "platform/qt/gui_thread.h"

namespace trialsim::qt {
namespace {

TEST(GuiThread, ProgramThreadWorkRunsOnTheGuiThreadAndWaits)
{
    int argc = 1;
    char name[] = "gui_thread_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    bool ran_on_gui = false;
    bool finished_before_return = false;
    std::thread program([&] {
        int step = 0;
        run_on_gui_thread([&] {
            ran_on_gui = on_gui_thread();
            step = 1;
        });
        // Is 1 here only if run_on_gui_thread waited for the work to finish.
        finished_before_return = step == 1;
        QMetaObject::invokeMethod(
            &application, [] { QApplication::quit(); }, Qt::QueuedConnection);
    });
    application.exec();
    program.join();

    EXPECT_TRUE(ran_on_gui);
    EXPECT_TRUE(finished_before_return);
    EXPECT_FALSE(on_gui_thread() == false); // the test body runs on the GUI thread
}

} // namespace
} // namespace trialsim::qt
