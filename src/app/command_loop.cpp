/*
 * Runs the program thread: start_up draws the title screen, then command_loop sleeps on the wake
 * signal, takes the command the hit test recorded and hands it to handle_command. Menu commands go
 * to their own routines; buttons below simulation_command open a category dialog, the simulation
 * button runs simulate_design, and the higher buttons load the default design. Title-canvas
 * drawing goes through draw_locked because the GUI thread draws on the same canvas. A run holds
 * report_lock and drawing_lock from its start until its report is shown. A false from a handler
 * ends the loop.
 */
#include "app/command_loop.h"

#include <memory>
#include <mutex>

#include "app/design_file_commands.h"
#include "app/design_options_command.h"
#include "app/dialog_outcome.h"
#include "app/power_curve.h"
#include "app/presentation.h"
#include "app/sample_size.h"
#include "app/title_buttons.h"
#include "app/window_arrangement.h"
#include "design/default_design.h"
#include "design/design_complete.h"
#include "design/trial_design.h"
#include "dialogs/input_dialogs.h"
#include "engine/run_services.h"
#include "platform/window_layer.h"
#include "report/diagnostics.h"
#include "report/reported_run.h"
#include "report/seed_note.h"
#include "report/simulation_report.h"

namespace trialsim {
namespace {

using EditOperation = void (*)(TrialDesign&, DialogLayer&);

// Pairs a category's edit dialog with a pointer to the design's completeness flag, which
// edit_category reads after the dialog to decide whether to mark the button.
struct CategoryCommand {
    EditOperation edit;
    int TrialDesign::*complete;
};

// Commands 1..6 in button order.
constexpr std::array<CategoryCommand, 7> category_commands{{
    {nullptr, nullptr},
    {edit_interim_analysis, &TrialDesign::interim_complete},
    {edit_test_statistics, &TrialDesign::statistics_complete},
    {edit_stop_boundaries, &TrialDesign::boundary_complete},
    {edit_survival_functions, &TrialDesign::survival_complete},
    {edit_censoring_functions, &TrialDesign::censoring_complete},
    {edit_noncompliance_rates, &TrialDesign::noncompliance_complete},
}};

constexpr int default_input_pause_ms = 150; // keeps "Processing..." readable

// Runs a drawing step under the drawing lock: the mouse handler draws bevels
// on the same canvas from the GUI thread.
template <typename Step> void draw_locked(CommandLoopContext& program, Step step)
{
    std::scoped_lock lock(program.control.drawing_lock);
    step(program.presentation);
}

void edit_category(CommandLoopContext& program, int command, const ButtonRect& button)
{
    // The command number indexes the table directly, so entry 0 is only padding: handle_command
    // sends here only 1 ≤ k < simulation_command.
    const CategoryCommand& category = category_commands[static_cast<std::size_t>(command)];
    // The mark is cleared before the dialog opens, so a dialog that leaves the category incomplete
    // also leaves the button unmarked.
    draw_locked(program, [&](Presentation& p) { p.clear_completion_mark(button); });
    DialogOutcomeWatch dialogs(program.dialogs);
    category.edit(program.design, dialogs);
    // An incomplete category returns here with no mark and no confirmation; handle_command still
    // restores the button's label and bevel.
    if (program.design.*category.complete == 0) return;
    // Cancel leaves the design as it was, flag included, and the texts may
    // then be DEFAULT INPUT's, which did not run.
    if (dialogs.outer_exit() != standard_cancel_id && dialogs.outer_exit() != dialog_not_shown)
        note_confirmation(program.confirmed, program.design, static_cast<DesignCategory>(command - 1));
    draw_locked(program, [&](Presentation& p) { p.draw_completion_mark(button); });
}

bool run_simulation_command(CommandLoopContext& program, const ButtonRect& button)
{
    draw_locked(program, [&](Presentation& p) { p.clear_completion_mark(button); });
    // An incomplete design gets a message and true, so the loop goes on waiting for commands.
    if (design_complete(program.design)) return simulate_design(program, button);
    program.windows.message_box(incomplete_input_text, incomplete_input_caption, MessageIcon::information);
    return true;
}

// Progress goes to the layer at most once per percent, so that a long run
// does not flood the GUI thread.
std::function<void(int, int)> progress_reporter(WindowLayer& windows)
{
    // last_percent starts at -1, so the first call always reports. With total 1000, done 1 to 9
    // all give percent 0 and only the first is shown. done == total always reports, so the final
    // count reaches the layer. A total of 0 counts as 100 percent, and 100LL keeps 100 * done from
    // overflowing int.
    return [&windows, last_percent = -1](int done, int total) mutable {
        const int percent = total > 0 ? static_cast<int>(100LL * done / total) : 100;
        if (percent == last_percent && done != total) return;
        last_percent = percent;
        windows.show_progress(done, total);
    };
}

} // namespace

void show_confirmation_state(CommandLoopContext& program)
{
    // The caption names the options in use, any seed-stream note once the interim analysis is
    // complete, and the unconfirmed note when the dialogs differ.
    const bool differ = dialogs_differ(program.confirmed, program.design);
    std::string caption = std::string(frame_caption) + options_caption_note(program.design);
    // A seed that does not have a random stream of its own is named until another is confirmed.
    if (program.design.interim_complete != 0)
        if (const std::string note = seed_stream_caption(program.confirmed.seed); !note.empty())
            caption += "  [" + note + "]";
    if (differ) caption += unconfirmed_caption_note;
    // An empty stored caption stands for frame_caption, the caption the windows opened with.
    const std::string_view shown = program.confirmed.caption.empty() ? frame_caption : program.confirmed.caption;
    // set_frame_caption is called only when the text changes, so repeated commands do not redraw
    // the frame.
    if (caption == shown) return;
    program.confirmed.caption = caption;
    program.windows.set_frame_caption(caption);
}

// Both flags are reset before the title screen is drawn, and title input is enabled only after
// every button has been drawn.
void start_up(CommandLoopContext& program)
{
    ControlState& control = program.control;
    program.presentation.open_windows();
    control.results_available = 0;
    control.simulation_busy = 0;
    draw_locked(program, [](Presentation& p) {
        p.draw_title_screen(title_text, title_top);
        for (int k = 1; k <= title_button_count; ++k) p.draw_button(k);
    });
    program.presentation.enable_title_input();
}

void command_loop(CommandLoopContext& program)
{
    ControlState& control = program.control;
    start_up(program);
    for (;;) {
        // Several releases before the loop runs give one wake-up; wakeups counts the wake-ups that
        // were taken.
        control.wake_signal.acquire();
        ++control.wakeups;
        if (control.stop_requested) return;
        // While the busy flag is set, no command is taken and the recorded one stays pending.
        if (control.simulation_busy != 0) continue;
        const std::optional<PendingCommand> command = take_command(control);
        if (!command) continue;
        if (!handle_command(program, *command)) return;
        // Clearing again drops whatever the hit test recorded while the command ran; commands_done
        // is counted only after that.
        clear_command(control);
        ++control.commands_done;
    }
}

// Menu commands are handled first and draw no button feedback. Button numbers outside
// 1..title_button_count are ignored. A button shows the processing label while its command runs,
// then gets its label and raised bevel back.
bool handle_command(CommandLoopContext& program, const PendingCommand& command)
{
    const int k = command.command;
    const ButtonRect& button = command.button;
    if (k == open_design_command) {
        open_design(program);
        show_confirmation_state(program);
        return true;
    }
    if (k == save_design_command) {
        save_design_as(program);
        return true;
    }
    if (k == power_curve_command) {
        std::string variation_text;
        {
            // The GUI thread writes the variation text under command_mutex, so it is copied under
            // that lock and the curve then runs on the copy without the lock.
            const std::scoped_lock lock(program.control.command_mutex);
            variation_text = program.control.power_curve_variation;
        }
        return run_power_curve(program, variation_text);
    }
    if (k == sample_size_command) return run_sample_size(program);
    if (k == design_options_command) {
        edit_design_options_command(program);
        show_confirmation_state(program);
        return true;
    }
    if (k < 1 || k > title_button_count) return true;
    draw_locked(program, [&](Presentation& p) { p.draw_button_label(button, processing_label); });

    bool go_on = true;
    if (k < simulation_command) {
        edit_category(program, k, button);
    } else if (k == simulation_command) {
        go_on = run_simulation_command(program, button);
    } else {
        // The design as it stood before DEFAULT INPUT is kept for note_options_confirmed, which is
        // given both it and the new design.
        const auto before = std::make_unique<TrialDesign>(program.design);
        load_default_design(program.design);
        // The options take their empty texts at once: note them as confirmed, so
        // that files describe the options that run.
        clear_design_options(program.design);
        note_options_confirmed(program, *before);
        program.windows.pause(default_input_pause_ms);
    }
    // When the run says the program must end, return before the caption or the button is redrawn.
    if (!go_on) return false;
    show_confirmation_state(program);

    draw_locked(program, [&](Presentation& p) {
        p.draw_button_label(button, title_button(k).label);
        p.draw_bevel(button, BevelState::raised);
    });
    return true;
}

// report_lock is held from before the output window is cleared until the report is shown, and
// drawing_lock for the whole run. Early false returns end the program without marking the button.
bool simulate_design(CommandLoopContext& program, const ButtonRect& button)
{
    ControlState& control = program.control;
    // The Stop flag is cleared before busy is set: request_run_stop sets it only while busy, so a
    // Stop left over from the last run cannot end this one.
    control.run_stop_requested = false;
    control.simulation_busy = 1;
    std::unique_lock report_guard(control.report_lock);
    if (!program.presentation.begin_output()) {
        program.windows.end_program();
        return false;
    }
    {
        // Units 4 and 6 of the engine's diagnostics are connected to nothing.
        NullDiagnostics diagnostics;
        RunServices services{diagnostics,
                             [&windows = program.windows](int hz, int ms) { windows.beep(hz, ms); },
                             progress_reporter(program.windows),
                             {},
                             [&control] { return control.run_stop_requested.load(); }};
        std::scoped_lock lock(control.drawing_lock);
        program.results = run_reported_simulation(program.design, program.report, program.generator, services);
    }
    // The results' design takes the confirmed texts, so its files describe the inputs whose
    // numbers ran.
    take_confirmed_inputs(program.confirmed, program.results.design);
    const bool shown = program.presentation.show_report(program.report);
    // report_lock is released before progress ends, so a save or the charts can read the shown
    // report at once.
    report_guard.unlock();
    program.windows.end_progress();
    if (!shown) {
        program.windows.end_program();
        return false;
    }
    draw_locked(program, [&](Presentation& p) { p.draw_completion_mark(button); });
    // results_available is set before busy is cleared, so a reader that sees the run finished also
    // sees results available.
    control.results_available = 1;
    control.simulation_busy = 0;
    return true;
}

} // namespace trialsim
