/*
 * Wires the desktop program together on the GUI thread and then starts the command loop. The menu
 * routines, the progress stop routine and the close question all reach the shared
 * `CommandLoopContext` and `ControlState` by reference. Commands that need the program thread
 * (design files, power curve, sample size, options) only post requests. The program thread is
 * started last, once every hook is installed.
 */
#include "app/desktop_program.h"

#include "app/about.h"
#include "app/command_loop.h"
#include "app/control_state.h"
#include "app/design_file_commands.h"
#include "app/feature_help.h"
#include "app/introduction.h"
#include "app/menus.h"
#include "app/power_curve.h"
#include "app/report_saving.h"
#include "app/results_saving.h"
#include "app/sample_size.h"
#include "app/design_options_command.h"
#include "app/window_copies.h"
#include "platform/window_layer.h"

namespace trialsim {

std::optional<std::string> exit_question(const ControlState& control)
{
    // No question while idle, so Exit and the close box end the program at once.
    if (control.simulation_busy == 0) return std::nullopt;
    return std::string(run_in_progress_exit_question);
}

void start_desktop_program(CommandLoopContext& program, ChartsDisplay charts)
{
    // The braces fill the menus' routine list by position, so these lambdas must stay in the order
    // of that list's members.
    install_menus(program.windows,
                  {[&program] { save_report_as_text(program.windows, program.control, program.report); },
                   [&program] { show_introduction(program.dialogs); },
                   [&program] { save_results_as(program.windows, program.control, program.results); },
                   [&program](MenuAction::Kind command) {
                       return window_copy_allowed(program.windows, program.control, command);
                   },
                   [&program, charts = std::move(charts)] {
                       show_charts(program.windows, program.control, program.results, charts);
                   },
                   [&program] { request_design_command(program.windows, program.control, open_design_command); },
                   [&program] { request_design_command(program.windows, program.control, save_design_command); },
                   [&program] { request_power_curve(program.windows, program.control); },
                   [&program] { save_power_curve_as(program.windows, program.control, program.power_curve); },
                   [&program] { show_about(program.windows); }, [&program] { show_feature_help(program.windows); },
                   [&program] { request_sample_size(program.windows, program.control); },
                   [&program] { request_design_options(program.windows, program.control); }});
    // The stop routine only requests a stop; the running command ends the run itself.
    program.windows.set_stop_routine([&control = program.control] { request_run_stop(control); });
    program.windows.set_close_question([&control = program.control] { return exit_question(control); });
    // Started last, so the loop never runs before the menus, the stop routine and the close
    // question are in place.
    program.windows.start_program_thread([&program] { command_loop(program); });
}

} // namespace trialsim
