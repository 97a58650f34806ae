// trialsim-screenshots <folder>: plays the user of the desktop program (the
// default input, OK in every dialog, a simulation) and saves pictures of the
// frame window for the documentation: title-screen.png with every category
// confirmed, and report.png with the report in front. Run it under a virtual
// X server (scripts/screenshots.sh).

#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdio>
#include <memory>

#include "app/command_loop.h"
#include "app/control_state.h"
#include "app/desktop/desktop_automation.h"
#include "app/desktop_presentation.h"
#include "app/desktop_program.h"
#include "app/desktop_units.h"
#include "app/title_buttons.h"
#include "design/trial_design.h"
#include "engine/simulation_results.h"
#include "numerics/subtractive_generator.h"
#include "platform/qt/qt_dialog_layer.h"
#include "platform/qt/qt_frame_window.h"
#include "platform/qt/qt_unit_view.h"
#include "platform/qt/qt_window_layer.h"
#include "report/simulation_report.h"

namespace {

using namespace trialsim;

bool save_frame(qt::QtWindowLayer& windows, const QString& path)
{
    // Let the windows repaint from their canvases first.
    wait_until([] { return false; }, 300);
    const bool saved = windows.frame().grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

bool play(qt::QtWindowLayer& windows, ControlState& control, const QString& folder)
{
    const bool started = wait_until([&] {
        const qt::UnitView* title = windows.view(title_unit);
        return title && title->has_mouse_handler();
    });
    if (!started || !run_title_command(windows, control, default_input_command)) return false;
    for (int k = 1; k <= 6; ++k)
        if (!run_title_command(windows, control, k)) return false;
    if (!save_frame(windows, folder + "/title-screen.png")) return false;
    if (!run_title_command(windows, control, simulation_command)) return false;
    // The results close the report: show its end.
    wait_until([] { return false; }, 300);
    if (auto* scroll = qobject_cast<QScrollArea*>(windows.child_window(output_unit)->widget()))
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    return save_frame(windows, folder + "/report.png");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("docs");
    QDir().mkpath(folder);

    TrialDesign design;
    auto report = std::make_unique<SimulationReport>();
    auto results = std::make_unique<SimulationResults>();
    SubtractiveGenerator generator;
    ControlState control;
    qt::QtWindowLayer windows;
    qt::QtDialogLayer dialogs;
    dialogs.set_frame(&windows.frame());
    DesktopPresentation presentation(windows, control);
    CommandLoopContext program{design, *report, *results, generator, control, dialogs, windows, presentation};

    DefaultButtonPresser presser;
    start_desktop_program(program);
    windows.show_frame();
    const bool played = play(windows, control, folder);

    windows.frame().set_close_hook({}); // pictures only: no settings written
    windows.frame().close();
    request_loop_stop(control);
    windows.wait_for_program_thread(std::chrono::seconds(5));
    return played ? 0 : 1;
}
