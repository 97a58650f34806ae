// The four sub-dialogs of the boundary method dialog. Each confirms the whole
// stopping boundary category, and each leaves the keys of the other methods
// as they were.

#include <array>

#include "design/design_choices.h"
#include "dialogs/dialog_resources.h"
#include "dialogs/input_dialog.h"
#include "dialogs/stop_boundaries_dialog.h"

namespace trialsim {
namespace {

namespace r = resource;
using D = TrialDesign;

/// An InputDialog of the stopping boundary category; all five share the help.
constexpr InputDialog boundary_dialog(int template_id, RadioGroup radios, int ok_id, int help_id,
                                      void (*on_ok)(OpenDialog&))
{
    // All five dialogs point to the shared r::boundary_help. Each one keeps its own help button
    // id.
    return {template_id, DesignCategory::stop_boundaries, radios, ok_id, help_id, r::boundary_help, on_ok};
}

// Error spending has no radio group. confirm_with wraps the accept function, which reads only
// entry texts.
constexpr InputDialog error_spending_dialog =
    boundary_dialog(r::error_spending_dialog, {}, r::error_spending_ok, r::error_spending_help_button,
                    confirm_with<accept_error_spending>);

// Binds each radio control to the use-function value stored in use_function_choice.
constexpr std::array<RadioBinding, 4> use_functions{{
    {r::use_function_obrien_fleming, use_obrien_fleming},
    {r::use_function_pocock, use_pocock},
    {r::use_function_linear, use_linear},
    {r::use_function_siegmund, use_siegmund},
}};

// confirm_choice_with passes the selected radio value to accept_use_function, in the same way that
// file confirmation passes the file's use_function choice.
constexpr InputDialog use_function_dialog =
    boundary_dialog(r::use_function_dialog, {&D::use_function_choice, use_functions}, r::use_function_ok,
                    r::use_function_help_button, confirm_choice_with<accept_use_function>);

constexpr InputDialog haybittle_dialog = boundary_dialog(r::haybittle_dialog, {}, r::haybittle_ok,
                                                         r::haybittle_help_button, confirm_with<accept_haybittle_b>);

// Binds the No and Yes controls to the futility values kept in futility_choice.
constexpr std::array<RadioBinding, 2> futility_answers{{
    {r::user_futility_no, futility_no},
    {r::user_futility_yes, futility_yes},
}};

// User boundaries take the futility answer as their choice. With No, futility boundaries are not
// used.
constexpr InputDialog user_boundary_dialog =
    boundary_dialog(r::user_boundary_dialog, {&D::futility_choice, futility_answers}, r::user_ok, r::user_help_button,
                    confirm_choice_with<accept_user_boundaries>);

} // namespace

// Each edit function runs its dialog over `design` within `layer`, confirming the whole stopping
// boundary category on OK.
void edit_error_spending(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(error_spending_dialog, design, layer);
}

void edit_use_function(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(use_function_dialog, design, layer);
}

void edit_haybittle_b(TrialDesign& design, DialogLayer& layer) { run_input_dialog(haybittle_dialog, design, layer); }

void edit_user_boundaries(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(user_boundary_dialog, design, layer);
}

} // namespace trialsim
