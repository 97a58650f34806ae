#pragma once
// "Design > Design Options...": the dialog of the design options, run on the
// program thread like the six input dialogs, and the note in the frame's
// caption that names the options in use.

#include <string>
#include <string_view>

namespace trialsim {

struct CommandLoopContext;
struct ControlState;
struct TrialDesign;
class WindowLayer;

/// The loop's command for the dialog, after the sample size's.
inline constexpr int design_options_command = 13;

inline constexpr std::string_view design_options_title = "Design Options";
inline constexpr std::string_view design_options_busy_text =
    "A simulation is in progress: the design options can be changed once it has finished.";

/// On the GUI thread: hands the dialog to the command loop, or says in a
/// message box that a run is in progress.
void request_design_options(WindowLayer& windows, ControlState& control);

/// On the program thread: runs the dialog; its OK notes the options as confirmed.
void edit_design_options_command(CommandLoopContext& program);

/// Notes the options in `program.design` as confirmed. When they differ from
/// those of `before`, the values runs worked out from the old information are
/// forgotten (design/worked_out_values.h).
void note_options_confirmed(CommandLoopContext& program, const TrialDesign& before);

/// The caption's note on the options in use ("  [design options: ...]"), empty when none is.
std::string options_caption_note(const TrialDesign& design);

/// DEFAULT INPUT: the sample design uses no option, so every option is emptied and unused.
void clear_design_options(TrialDesign& design);

} // namespace trialsim
