#pragma once
// "File > Open Design..." and "File > Save Design As...": the batch tool's
// design files in the desktop program. The menu items hand the work to the
// command loop, which owns the design; it runs there like a title button's
// command.

#include <string_view>

namespace trialsim {

struct CommandLoopContext;
struct ControlState;
class WindowLayer;

/// Command numbers after the title buttons' 1..8.
inline constexpr int open_design_command = 9;
inline constexpr int save_design_command = 10;

inline constexpr std::string_view open_design_title = "Open Design";
inline constexpr std::string_view save_design_title = "Save Design As";
/// The chooser's title when the dialogs show texts other than those confirmed.
inline constexpr std::string_view save_confirmed_design_title =
    "Save Design As: the confirmed design that SIMULATION runs, not the dialogs' unconfirmed texts";
inline constexpr std::string_view design_filter = "Design files (*.toml)";
inline constexpr std::string_view design_write_failed_text = "The design file cannot be written.";
inline constexpr std::string_view design_run_in_progress_text =
    "A simulation is in progress: the design can be opened or saved once it has finished.";

enum class DesignFileOutcome { cancelled, opened, saved, refused, write_failed };

/// The menu item's routine (GUI thread): asks the command loop to run
/// `command`, or says that a run is in progress.
void request_design_command(WindowLayer& windows, ControlState& control, int command);

/// Asks for a design file and takes it in as `trialsim-batch run` does,
/// starting from an empty design: every category confirmed through its
/// dialog, so that the completion marks show. A refused field is shown in
/// one message box ("FILE: [section] key: reason") and leaves the design as
/// it was. Program thread.
DesignFileOutcome open_design(CommandLoopContext& program);

/// Asks for a file name and writes the design that SIMULATION runs (each
/// complete category's texts and choices as last confirmed, the others as
/// the dialogs show them) as a design file, through the atomic file writer.
/// Program thread.
DesignFileOutcome save_design_as(CommandLoopContext& program);

} // namespace trialsim
