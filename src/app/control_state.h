#pragma once
// The state that the command loop (program thread) shares with the title
// window's mouse handler and the menu commands (GUI thread). One instance for
// the program run, created by the application and passed by reference.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "app/wake_signal.h"

namespace trialsim {

/// A button face in title-window pixels.
struct ButtonRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ButtonRect&) const = default;
};

/// A command recorded by the hit test: button number 1..8 and its face.
struct PendingCommand {
    int command = 0;
    ButtonRect button;

    bool operator==(const PendingCommand&) const = default;
};

struct ControlState {
    // Written together by the hit test on the GUI thread and taken by the
    // loop; `command_mutex` keeps the pair consistent between the threads.
    std::mutex command_mutex;
    int pending_command = 0; // 1..8 the buttons, 9 and up the menus' commands, 0 = none
    ButtonRect current_button;
    std::string power_curve_variation; // what the power curve varies, KEY=VALUES

    // Written by the program thread only; read without a lock elsewhere.
    std::atomic<int> simulation_busy{0};   // 1 from the start of a run until its report is shown
    std::atomic<int> results_available{0}; // 1 once a report has been shown; never cleared
    // Set by the GUI thread when the user stops a run; cleared by the program
    // thread as a run starts.
    std::atomic<bool> run_stop_requested{false};

    WakeSignal wake_signal;
    /// Held for the title-screen drawing of both threads and for a whole
    /// simulation run. A timed lock: the mouse handler waits for it only in
    /// short steps, so that it can give way once it sees a run holding it.
    std::timed_mutex drawing_lock;
    /// Held by the program thread from the start of a run until the output
    /// window shows its report, and by saving while it reads the report or
    /// the results: a save never reads what a run is rebuilding.
    std::mutex report_lock;

    // For the front end that ends the loop, and for tests that wait on it.
    std::atomic<bool> stop_requested{false};
    std::atomic<int> wakeups{0};       // wake-ups the loop has taken
    std::atomic<int> commands_done{0}; // commands the loop has finished; a release tells its press by it
};

/// Releases the wake signal; several wake-ups before the loop runs count as one.
void wake_command_loop(ControlState& control);

/// Records `command` and its face as the pending command (the hit test's write).
void record_command(ControlState& control, const PendingCommand& command);

/// The pending command as it stands.
PendingCommand pending_command(ControlState& control);

/// Takes the pending command, leaving none pending; nothing when none (0 or
/// less) is pending.
std::optional<PendingCommand> take_command(ControlState& control);

/// Forgets whatever is pending: the loop's step at the end of each command.
void clear_command(ControlState& control);

/// The user's Stop: the run in progress, if any, ends after the replicates
/// under way. Ignored when no run is in progress.
void request_run_stop(ControlState& control);

/// Asks the loop to return at its next wake-up, and wakes it.
void request_loop_stop(ControlState& control);

} // namespace trialsim
