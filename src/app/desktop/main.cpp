// trialsim: the desktop program. The GUI thread runs Qt's event loop with the
// frame window, the title window's mouse handler and the menus; the program
// thread runs the command loop with the input dialogs and the simulation.

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/command_loop.h"
#include "app/control_state.h"
#include "app/desktop/desktop_charts.h"
#include "app/desktop_presentation.h"
#include "app/desktop_program.h"
#include "design/trial_design.h"
#include "engine/simulation_results.h"
#include "numerics/subtractive_generator.h"
#include "platform/qt/qt_dialog_layer.h"
#include "platform/qt/qt_frame_window.h"
#include "platform/qt/qt_window_layer.h"
#include "report/simulation_report.h"

int main(int argc, char* argv[])
{
    using namespace trialsim;
    QApplication application(argc, argv);

    // The program's one design, report (with the results of its run), generator and control state.
    TrialDesign design;
    auto report = std::make_unique<SimulationReport>();
    auto results = std::make_unique<SimulationResults>();
    SubtractiveGenerator generator;
    ControlState control;

    qt::QtWindowLayer windows;
    qt::QtDialogLayer dialogs;
    dialogs.set_frame(&windows.frame());
    DesktopPresentation presentation(windows, control);
    presentation.set_power_curve_display(desktop_power_curve(windows));
    CommandLoopContext program{design, *report, *results, generator, control, dialogs, windows, presentation};

    start_desktop_program(program, desktop_charts(windows));
    windows.show_frame();
    const int status = QApplication::exec();

    // The frame has closed. An idle loop returns at once; one still inside a
    // dialog or a run would wait for a GUI thread that is gone, so the
    // program ends without it, as closing the frame always does.
    request_loop_stop(control);
    if (!windows.wait_for_program_thread(std::chrono::seconds(2))) std::_Exit(status);
    return status;
}
