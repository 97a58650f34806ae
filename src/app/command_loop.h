#pragma once
// The command loop: the program thread's main routine. It opens the windows,
// draws the title screen, then waits for commands from the title window's
// mouse handler and carries them out: 1..6 the input dialogs, 7 a simulation
// whose report goes to the output window, 8 the default design.

#include <memory>
#include <string_view>

#include "app/confirmed_design.h"
#include "app/control_state.h"

namespace trialsim {

struct TrialDesign;
struct SimulationReport;
struct SimulationResults;
struct SubtractiveGenerator;
struct SweepResults;
class DialogLayer;
class WindowLayer;
class Presentation;

/// Everything the loop works on; the application creates each part once.
struct CommandLoopContext {
    TrialDesign& design;
    SimulationReport& report;
    SimulationResults& results; // of the last run, for the results files
    SubtractiveGenerator& generator;
    ControlState& control;
    DialogLayer& dialogs;
    WindowLayer& windows; // message boxes, pause, beep and progress
    Presentation& presentation;
    ConfirmedDesign confirmed{}; // the texts and choices each category ran with
    /// The last power curve's points, replaced under the report lock.
    std::shared_ptr<const SweepResults> power_curve{};
};

/// The first line of the title screen: the 80-character title text.
inline constexpr std::string_view title_text =
    "A Simulation Program for Design                                                 ";
static_assert(title_text.size() == 80);
inline constexpr int title_top = 16;

inline constexpr std::string_view incomplete_input_text = "Input data is NOT complete, please check!  ";
inline constexpr std::string_view incomplete_input_caption = "Input Error Message";
inline constexpr std::string_view processing_label = "Processing...";
/// Added to the frame's caption while a dialog shows texts that SIMULATION will not run.
inline constexpr std::string_view unconfirmed_caption_note =
    "  [dialog texts differ from the confirmed design that SIMULATION runs]";

/// Says in the frame's caption which design options are in use and whether the dialogs differ from
/// the design that SIMULATION runs.
void show_confirmation_state(CommandLoopContext& program);

/// Opens and draws the windows and resets the flags.
void start_up(CommandLoopContext& program);

/// Runs start_up, then handles commands until the front end asks it to stop
/// (request_loop_stop) or the output window cannot be configured, in which
/// case it ends the program through the layer.
///
/// The pending command is taken (and cleared) when the loop wakes, and
/// cleared again when the command ends: a button that the hit test records
/// while a command runs (the release of the very click that started it, or a
/// right double-click) never runs after it. The running command's feedback is
/// drawn on its own face throughout.
void command_loop(CommandLoopContext& program);

/// Carries out one command; false when the program must end. Afterwards the
/// frame's caption says whether the dialogs show texts other than those
/// confirmed (after DEFAULT INPUT, until each category is confirmed again).
///
/// A category's texts and choices are noted as confirmed when its dialog
/// ends by its own OK with the category complete; a run's results describe
/// the design by those texts, which are the ones its numbers came from.
bool handle_command(CommandLoopContext& program, const PendingCommand& command);

/// Command 7 once every category is complete: clears the output window, runs
/// the simulation under the drawing lock, keeps its results, shows the report
/// and marks the button on `button`. A Stop from the user (request_run_stop)
/// ends the run after the replicates under way; its report says so. False
/// when the program must end.
bool simulate_design(CommandLoopContext& program, const ButtonRect& button);

} // namespace trialsim
