/*
 * Refuses window copies while simulation_busy is nonzero, with a stop box: the printing text for
 * print, and the run-in-progress writing text for any other command.
 */
#include "app/window_copies.h"

#include "app/control_state.h"
#include "app/report_saving.h"

namespace trialsim {

bool window_copy_allowed(WindowLayer& windows, const ControlState& control, MenuAction::Kind command)
{
    if (control.simulation_busy == 0) return true;
    if (command == MenuAction::Kind::print)
        windows.message_box(print_in_progress_text, printing_error_caption, MessageIcon::stop);
    else
        windows.message_box(run_in_progress_text, writing_error_caption, MessageIcon::stop);
    return false;
}

} // namespace trialsim
