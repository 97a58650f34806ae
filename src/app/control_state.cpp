/*
 * Implements the hand-off between the hit test and the loop. record_command writes the command
 * number and button face together under command_mutex, and take_command reads and zeroes them
 * under the same lock. The stop requests only set atomics, and request_loop_stop also wakes the
 * loop.
 */
#include "app/control_state.h"

namespace trialsim {

void wake_command_loop(ControlState& control) { control.wake_signal.release(); }

void record_command(ControlState& control, const PendingCommand& command)
{
    std::scoped_lock lock(control.command_mutex);
    control.pending_command = command.command;
    control.current_button = command.button;
}

PendingCommand pending_command(ControlState& control)
{
    std::scoped_lock lock(control.command_mutex);
    return {control.pending_command, control.current_button};
}

std::optional<PendingCommand> take_command(ControlState& control)
{
    std::scoped_lock lock(control.command_mutex);
    // Zero or a negative number means nothing is pending; current_button is left as it was.
    if (control.pending_command <= 0) return std::nullopt;
    const PendingCommand taken{control.pending_command, control.current_button};
    control.pending_command = 0;
    return taken;
}

void clear_command(ControlState& control)
{
    std::scoped_lock lock(control.command_mutex);
    control.pending_command = 0;
}

void request_run_stop(ControlState& control)
{
    // Without a run the request is dropped; the flag is cleared again when the next run starts.
    if (control.simulation_busy != 0) control.run_stop_requested = true;
}

void request_loop_stop(ControlState& control)
{
    control.stop_requested = true;
    // The flag is set before the wake, so the loop sees it as soon as it wakes.
    wake_command_loop(control);
}

} // namespace trialsim
