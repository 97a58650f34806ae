#include "dialogs/stop_boundaries_dialog.h"

#include <array>
#include <string_view>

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

constexpr std::array<RadioBinding, 4> methods{{
    {r::method_slud_wei, 1},
    {r::method_lan_demets, 2},
    {r::method_haybittle, 3},
    {r::method_user, 4},
}};

constexpr std::array<void (*)(TrialDesign&, DialogLayer&), 4> method_dialogs{
    edit_error_spending,
    edit_use_function,
    edit_haybittle_b,
    edit_user_boundaries,
};

/// Methods 1 and 4 take one value per analysis, so they need k.
bool needs_interim_analysis(int method)
{
    return method == 1 || method == 4;
}

void on_next(OpenDialog& dialog)
{
    TrialDesign& design = dialog.design;
    const int method = dialog.pending_choice;
    design.boundary_complete = 0;
    design.boundary_method_choice = method;
    design.boundary_method = method;
    if (needs_interim_analysis(method) && design.interim_complete == 0) {
        dialog.layer.show_message_box(dialog.handle, interim_first_text, interim_first_caption, MessageIcon::none,
                                      MessageButtons::ok);
        dialog.layer.exit_dialog(dialog.handle, standard_cancel_id);
        return;
    }
    if (method < 1 || method > static_cast<int>(method_dialogs.size()))
        return;
    method_dialogs[static_cast<std::size_t>(method - 1)](design, dialog.layer);
    if (design.boundary_complete == 1)
        dialog.layer.exit_dialog(dialog.handle, r::method_next);
}

constexpr InputDialog dialog{
    .template_id = r::method_dialog,
    .fields = {},
    .other_edits = {},
    .radios = {&D::boundary_method_choice, methods},
    .ok_id = r::method_next,
    .help_id = r::method_help_button,
    .help_template = r::boundary_help,
    .complete_flag = &D::boundary_complete,
    .on_ok = on_next,
};

} // namespace

void edit_stop_boundaries(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(dialog, design, layer);
}

} // namespace trialsim
