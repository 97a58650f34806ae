/*
 * Runs the File menu's Open Design and Save Design As. On the GUI thread, `request_design_command`
 * queues the command number and wakes the command loop, unless a run is busy. On the program
 * thread, `open_design` loads the chosen file into a separate `TrialDesign`. It copies that over
 * `program.design` only when the load reports no problem, then notes the confirmation and redraws
 * the six completion marks. `save_design_as` builds the design as run from the confirmed record,
 * writes it through the atomic writer and shows any error text in a message box.
 */
#include "app/design_file_commands.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/command_loop.h"
#include "app/control_state.h"
#include "app/presentation.h"
#include "app/title_buttons.h"
#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "design_files/design_loading.h"
#include "files/atomic_file_writer.h"
#include "platform/window_layer.h"

namespace trialsim {

namespace {

// The six category buttons, in order, with their completion flags.
constexpr int TrialDesign::*category_complete[] = {
    &TrialDesign::interim_complete,  &TrialDesign::statistics_complete, &TrialDesign::boundary_complete,
    &TrialDesign::survival_complete, &TrialDesign::censoring_complete,  &TrialDesign::noncompliance_complete,
};

// Each of title buttons 1..6 is first cleared and then marked only if its flag is nonzero, so a
// category that is no longer complete loses its old mark. Index k-1 picks the flag: button 1 reads
// `interim_complete` and button 6 reads `noncompliance_complete`.
void show_completion_marks(CommandLoopContext& program)
{
    std::scoped_lock lock(program.control.drawing_lock);
    for (int k = 1; k <= 6; ++k) {
        const ButtonRect& face = title_button(k).face;
        program.presentation.clear_completion_mark(face);
        if (program.design.*category_complete[k - 1] != 0) program.presentation.draw_completion_mark(face);
    }
}

// `existing` is true when opening and false when saving under a new name. A null path and an empty
// path both count as a cancelled chooser.
std::optional<std::string> chosen_file(WindowLayer& windows, std::string_view title, bool existing)
{
    FileChoice choice{std::string(title), "toml", std::string(design_filter), {}, existing};
    std::optional<std::string> path = windows.choose_file(choice);
    if (!path || path->empty()) return std::nullopt;
    return path;
}

} // namespace

void request_design_command(WindowLayer& windows, ControlState& control, int command)
{
    // While a run is busy nothing is queued; the message box names whichever command was asked
    // for.
    if (control.simulation_busy != 0) {
        windows.message_box(design_run_in_progress_text,
                            command == open_design_command ? open_design_title : save_design_title,
                            MessageIcon::information);
        return;
    }
    record_command(control, {command, {}});
    wake_command_loop(control);
}

DesignFileOutcome open_design(CommandLoopContext& program)
{
    const std::optional<std::string> path = chosen_file(program.windows, open_design_title, true);
    if (!path) return DesignFileOutcome::cancelled;
    // A copy takes the file in: a refused field leaves no half-loaded design.
    auto candidate = std::make_unique<TrialDesign>();
    // A non-empty problem means the file was refused; the candidate is discarded and
    // `program.design` keeps its old contents.
    if (const auto problem = load_design_file(*path, *candidate)) {
        program.windows.message_box(describe(*path, *problem), open_design_title, MessageIcon::stop);
        return DesignFileOutcome::refused;
    }
    program.design = *candidate;
    // Confirmation is noted before the marks are redrawn, since the marks read the completion
    // flags of the newly copied design.
    note_confirmation(program.confirmed, program.design);
    show_completion_marks(program);
    return DesignFileOutcome::opened;
}

DesignFileOutcome save_design_as(CommandLoopContext& program)
{
    // What SIMULATION runs, not texts that no dialog has confirmed; the
    // chooser says so when the two differ.
    const bool differ = dialogs_differ(program.confirmed, program.design);
    const std::optional<std::string> path =
        chosen_file(program.windows, differ ? save_confirmed_design_title : save_design_title, false);
    if (!path) return DesignFileOutcome::cancelled;
    // The written design comes from `design_as_run` over the confirmed record and the current
    // design, not from `program.design` alone.
    const auto design = std::make_unique<TrialDesign>(design_as_run(program.confirmed, program.design));
    const std::string error = write_file_atomically(*path, write_design_file(*design));
    // An empty error string from the writer means the file was written.
    if (error.empty()) return DesignFileOutcome::saved;
    program.windows.message_box(std::string(design_write_failed_text) + "\n" + *path + ": " + error, save_design_title,
                                MessageIcon::stop);
    return DesignFileOutcome::write_failed;
}

} // namespace trialsim
