/*
 * Shows run results and power-curve sweeps in charts windows parented to the frame. Each display
 * function keeps a `QPointer` to its own window, and `show_in` creates the window when that
 * pointer is null, then fills and raises it. The power-curve function is called from the program
 * thread and hands the drawing to the GUI thread.
 */
#include "app/desktop/desktop_charts.h"

#include <QPointer>

#include <memory>

#include "charts/charts_window.h"
#include "platform/qt/gui_thread.h"
#include "platform/qt/qt_frame_window.h"
#include "platform/qt/qt_window_layer.h"

namespace trialsim {

namespace {

// The frame owns the window: it goes when the frame goes.
void show_in(QPointer<charts::ChartsWindow>& window, qt::QtWindowLayer& windows, const ChartInput& input)
{
    // The `QPointer` becomes null once the frame has deleted the window, so the next call builds a
    // fresh one.
    if (!window) {
        charts::ChartsWindowServices services{
            [&windows](const FileChoice& choice) { return windows.choose_file(choice); },
            [&windows](std::string_view text, std::string_view caption) {
                windows.message_box(text, caption, MessageIcon::stop);
            }};
        window = new charts::ChartsWindow(std::move(services), &windows.frame());
    }
    window->show_input(input);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

ChartsDisplay desktop_charts(qt::QtWindowLayer& windows)
{
    // The lambda is `mutable` because `show_in` assigns the captured `QPointer` on first use.
    return [&windows, window = QPointer<charts::ChartsWindow>()](const RunResults& results) mutable {
        show_in(window, windows, ChartInput(results));
    };
}

std::function<void(const SweepResults&)> desktop_power_curve(qt::QtWindowLayer& windows)
{
    // Shared, so every copy of the returned function reuses one power-curve window, separate from
    // the View > Charts window.
    auto window = std::make_shared<QPointer<charts::ChartsWindow>>();
    return [&windows, window](const SweepResults& sweep) {
        // Window creation and drawing are passed to the GUI thread, since this function is called
        // on the program thread.
        qt::run_on_gui_thread([&] { show_in(*window, windows, ChartInput(sweep)); });
    };
}

} // namespace trialsim
