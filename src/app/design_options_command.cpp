/*
 * Runs the Design Options dialog as a command-loop command, builds the caption's note on the
 * options in use, and resets the options for the default input. The GUI-thread request queues
 * `design_options_command` unless a run is busy. The program-thread command snapshots the design,
 * runs the dialog, and on a confirming exit notes the options. Worked-out values are forgotten
 * only when the options actually changed.
 */
#include "app/design_options_command.h"

#include <memory>
#include <vector>

#include "app/command_loop.h"
#include "app/control_state.h"
#include "app/dialog_outcome.h"
#include "design/allocation_ratio.h"
#include "design/design_keys.h"
#include "design/entry_acceptance.h"
#include "design/trial_design.h"
#include "design/null_variance_scale.h"
#include "design/worked_out_values.h"
#include "dialogs/design_options_dialog.h"
#include "platform/window_layer.h"
#include "results/real_text.h"

namespace trialsim {
namespace {

// Every option's text as empty.
class EmptyEntries final : public EntrySource {
public:
    // `clear_design_options` uses this to feed `accept_category`, so every option is accepted as
    // blank after its keys were written empty.
    std::string_view text(const DesignKey&) override { return {}; }
};

std::string ratio_text(const TrialDesign& design)
{
    // Joins treatment and control with a colon; values whose shortest texts are 2 and 1 give
    // "2:1".
    return shortest_text(design.allocation_treatment) + ":" + shortest_text(design.allocation_control);
}

} // namespace

void request_design_options(WindowLayer& windows, ControlState& control)
{
    if (control.simulation_busy != 0) {
        windows.message_box(design_options_busy_text, design_options_title, MessageIcon::information);
        return;
    }
    record_command(control, {design_options_command, {}});
    wake_command_loop(control);
}

void edit_design_options_command(CommandLoopContext& program)
{
    // This snapshot is taken before the dialog can edit the design, so that
    // `note_options_confirmed` can tell whether any option changed.
    const auto before = std::make_unique<TrialDesign>(program.design);
    DialogOutcomeWatch dialogs(program.dialogs);
    edit_design_options(program.design, dialogs);
    // Options left incomplete are never noted as confirmed, whatever button ended the dialog.
    if (program.design.options_complete == 0) return;
    // Cancel, or a dialog that was never shown, confirms nothing.
    if (dialogs.outer_exit() != standard_cancel_id && dialogs.outer_exit() != dialog_not_shown)
        note_options_confirmed(program, *before);
}

void note_options_confirmed(CommandLoopContext& program, const TrialDesign& before)
{
    note_confirmation(program.confirmed, program.design, DesignCategory::design_options);
    if (design_options_differ(before, program.design))
        forget_worked_out_values(program.design, program.confirmed.inputs);
}

std::string options_caption_note(const TrialDesign& design)
{
    std::vector<std::string> used;
    if (design.event_driven != 0) used.emplace_back("analyses at numbers of events");
    if (uses_allocation_ratio(design)) used.push_back("allocation " + ratio_text(design));
    if (design.accrual_pieces > 0) used.push_back("accrual in " + std::to_string(design.accrual_pieces) + " pieces");
    if (uses_average_density(design)) used.emplace_back("null variance by average density");
    if (used.empty()) return {};
    std::string note = "  [design options: ";
    // Parts are joined by ", ", for example "  [design options: analyses at numbers of events,
    // allocation 2:1]".
    for (std::size_t i = 0; i < used.size(); ++i) note += (i == 0 ? "" : ", ") + used[i];
    return note + "]";
}

void clear_design_options(TrialDesign& design)
{
    // Each option key is emptied first; accepting the category from empty entries then sets the
    // design's derived option state to unused.
    for (const DesignKey& key : design_keys())
        if (key.category == DesignCategory::design_options) key.write(design, "");
    EmptyEntries empty;
    accept_category(DesignCategory::design_options, empty, design);
}

} // namespace trialsim
