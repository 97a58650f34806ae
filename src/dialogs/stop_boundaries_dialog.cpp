/*
 * Runs the stopping boundary method dialog through the shared input dialog runner. A radio group
 * bound to boundary_method_choice picks one of four methods, and Next hands the pending choice to
 * on_next. When accept_boundary_method returns true, on_next shows the message asking for the
 * interim analysis count and ends the dialog as cancelled. Otherwise it opens the matching
 * sub-dialog from method_dialogs, and it ends the dialog with the Next id only once that
 * sub-dialog has set boundary_complete to 1.
 */
#include "dialogs/stop_boundaries_dialog.h"

#include <array>
#include <string_view>

#include "design/design_choices.h"
#include "design/trial_design.h"
#include "dialogs/input_dialog.h"
#include "dialogs/dialog_resources.h"

namespace trialsim {
namespace {

namespace r = resource;
using D = TrialDesign;

constexpr std::string_view interim_first_text =
    "Please input the number of interim analysis first in the \"Interim Analysis Info.\" category ";
constexpr std::string_view interim_first_caption = "Incomplete Entries";

// These entries are in the same order as method_dialogs, which on_next indexes by method - 1.
constexpr std::array<RadioBinding, 4> methods{{
    {r::method_slud_wei, method_error_spending},
    {r::method_lan_demets, method_use_function},
    {r::method_haybittle, method_haybittle},
    {r::method_user, method_user},
}};

// Indexed by method - 1, so method 1 opens edit_error_spending and method 4 opens
// edit_user_boundaries.
constexpr std::array<void (*)(TrialDesign&, DialogLayer&), 4> method_dialogs{
    edit_error_spending,
    edit_use_function,
    edit_haybittle_b,
    edit_user_boundaries,
};

void on_next(OpenDialog& dialog)
{
    const int method = dialog.pending_choice;
    if (accept_boundary_method(method, dialog.design)) {
        dialog.layer.show_message_box(dialog.handle, interim_first_text, interim_first_caption, MessageIcon::none,
                                      MessageButtons::ok);
        dialog.layer.exit_dialog(dialog.handle, standard_cancel_id);
        return;
    }
    // A choice outside 1..4 opens no sub-dialog and keeps the dialog open.
    if (method < 1 || method > static_cast<int>(method_dialogs.size())) return;
    method_dialogs[static_cast<std::size_t>(method - 1)](dialog.design, dialog.layer);
    // A sub-dialog that was cancelled or left the category incomplete keeps this dialog open for
    // another choice.
    if (dialog.design.boundary_complete == 1) dialog.layer.exit_dialog(dialog.handle, r::method_next);
}

constexpr InputDialog dialog{
    .template_id = r::method_dialog,
    .category = DesignCategory::stop_boundaries,
    .radios = {&D::boundary_method_choice, methods},
    .ok_id = r::method_next,
    .help_id = r::method_help_button,
    .help_template = r::boundary_help,
    .on_ok = on_next,
};

} // namespace

void edit_stop_boundaries(TrialDesign& design, DialogLayer& layer) { run_input_dialog(dialog, design, layer); }

} // namespace trialsim
