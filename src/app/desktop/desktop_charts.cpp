#include "app/desktop/desktop_charts.h"

#include <QPointer>

#include "charts/charts_window.h"
#include "platform/qt/qt_frame_window.h"
#include "platform/qt/qt_window_layer.h"

namespace trialsim {

ChartsDisplay desktop_charts(qt::QtWindowLayer& windows)
{
    // The frame owns the window: it goes when the frame goes.
    return [&windows, window = QPointer<charts::ChartsWindow>()](const RunResults& results) mutable {
        if (!window) {
            charts::ChartsWindowServices services{
                [&windows](const FileChoice& choice) { return windows.choose_file(choice); },
                [&windows](std::string_view text, std::string_view caption) {
                    windows.message_box(text, caption, MessageIcon::stop);
                }};
            window = new charts::ChartsWindow(std::move(services), &windows.frame());
        }
        window->show_results(results);
        window->show();
        window->raise();
        window->activateWindow();
    };
}

} // namespace trialsim
