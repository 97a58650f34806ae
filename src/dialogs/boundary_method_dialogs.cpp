// The four sub-dialogs of the boundary method dialog. Each confirms the whole
// stopping boundary category, and each leaves the fields of the other methods
// as they were.

#include <array>
#include <cmath>
#include <cstddef>

#include "design/trial_design.h"
#include "dialogs/entry_messages.h"
#include "dialogs/field_processing.h"
#include "dialogs/field_rules.h"
#include "dialogs/input_dialog.h"
#include "dialogs/stop_boundaries_dialog.h"
#include "dialogs/dialog_resources.h"

namespace trialsim {
namespace {

namespace r = resource;
using D = TrialDesign;

constexpr int siegmund = 4;
constexpr int futility_yes = 2;

/// An InputDialog of the stopping boundary category; all five share the help.
constexpr InputDialog boundary_dialog(int template_id, std::span<const InputField> fields,
                                      std::span<const EditBinding> other_edits, RadioGroup radios, int ok_id,
                                      int help_id, void (*on_ok)(OpenDialog&))
{
    return {template_id, fields, other_edits, radios, ok_id, help_id, r::boundary_help, &D::boundary_complete,
            on_ok};
}

// Method 1, Slud and Wei.

constexpr std::array<InputField, 1> error_spending_fields{
    ListField{r::error_spending_errors, array_of<&D::cumulative_error>, &D::num_analyses,
              text_field<&D::error_spending_text>, nullptr},
};

/// Turns the errors e(1..k) into running sums, in single precision. With one
/// analysis the whole type I error is spent at it, whatever was typed.
void accumulate_errors(TrialDesign& design)
{
    auto& sums = design.cumulative_error;
    const auto k = static_cast<std::size_t>(design.num_analyses);
    sums[0] = 0.0f;
    if (k == 1) {
        sums[1] = design.type1_error;
        return;
    }
    for (std::size_t i = 1; i <= k; ++i)
        sums[i] = sums[i] + sums[i - 1];
}

/// The sums and the text stay stored even when the total misses the type I error.
void confirm_error_spending(OpenDialog& dialog)
{
    TrialDesign& design = dialog.design;
    design.boundary_complete = 0;
    if (!process_fields(dialog, error_spending_fields))
        return;
    accumulate_errors(design);
    const float total = design.cumulative_error[static_cast<std::size_t>(design.num_analyses)];
    if (std::fabs(total - design.type1_error) > 1.0e-6f) {
        show_illegal_entries(dialog.layer, dialog.handle);
        return;
    }
    complete_dialog(dialog);
}

constexpr InputDialog error_spending_dialog =
    boundary_dialog(r::error_spending_dialog, error_spending_fields, {}, {}, r::error_spending_ok,
                    r::error_spending_help_button, confirm_error_spending);

// Method 2, Lan and DeMets use functions.

constexpr std::array<RadioBinding, 4> use_functions{{
    {r::use_function_obrien_fleming, 1},
    {r::use_function_pocock, 2},
    {r::use_function_linear, 3},
    {r::use_function_siegmund, siegmund},
}};

constexpr std::array<EditBinding, 1> siegmund_edits{{
    {r::use_function_b, text_field<&D::siegmund_b_text>, siegmund},
}};

/// b is stored as entered; the run raises a b that is too small.
constexpr RealField siegmund_b_field{r::use_function_b, &D::boundary_b, text_field<&D::siegmund_b_text>, nullptr};

/// The use function is stored before b is looked at, and b only for Siegmund's.
void confirm_use_function(OpenDialog& dialog)
{
    TrialDesign& design = dialog.design;
    design.boundary_complete = 0;
    design.use_function_choice = dialog.pending_choice;
    design.use_function = dialog.pending_choice;
    if (dialog.pending_choice == siegmund) {
        design.boundary_complete = 0;
        if (!process_field(dialog, siegmund_b_field))
            return;
    }
    complete_dialog(dialog);
}

constexpr InputDialog use_function_dialog =
    boundary_dialog(r::use_function_dialog, {}, siegmund_edits, {&D::use_function_choice, use_functions},
                    r::use_function_ok, r::use_function_help_button, confirm_use_function);

// Method 3, Haybittle type.

constexpr std::array<InputField, 1> haybittle_fields{
    RealField{r::haybittle_b, &D::boundary_b, text_field<&D::haybittle_b_text>, haybittle_b_rule},
};

constexpr InputDialog haybittle_dialog = boundary_dialog(r::haybittle_dialog, haybittle_fields, {}, {},
                                                         r::haybittle_ok, r::haybittle_help_button, confirm_fields);

// Method 4, boundaries given by the user.

void upper_boundary_rule(std::span<float> boundary, int k)
{
    for (float& value : boundary.subspan(1, static_cast<std::size_t>(k)))
        if (value <= 1.0e-5f)
            value = 1.96f;
}

constexpr std::array<InputField, 1> upper_boundary_fields{
    ListField{r::user_upper_boundary, array_of<&D::upper_boundary>, &D::num_analyses,
              text_field<&D::upper_boundary_text>, upper_boundary_rule},
};

constexpr ListField futility_boundary_field{r::user_futility_boundary, array_of<&D::futility_boundary>,
                                            &D::num_analyses, text_field<&D::futility_boundary_text>, nullptr};

constexpr std::array<EditBinding, 1> futility_edits{{
    {r::user_futility_boundary, text_field<&D::futility_boundary_text>, futility_yes},
}};

constexpr std::array<RadioBinding, 2> futility_answers{{
    {r::user_futility_no, 1},
    {r::user_futility_yes, futility_yes},
}};

/// The futility choice, its flag and the switch to a one-sided test are
/// stored before the futility values are looked at. num_sides_text keeps what
/// was typed, so the next confirmation of the interim analysis reads it again.
void confirm_user_boundaries(OpenDialog& dialog)
{
    TrialDesign& design = dialog.design;
    design.boundary_complete = 0;
    if (!process_fields(dialog, upper_boundary_fields))
        return;
    design.futility_choice = dialog.pending_choice;
    design.futility_flag = static_cast<float>(dialog.pending_choice);
    if (dialog.pending_choice == futility_yes) {
        if (design.num_sides == 2)
            design.num_sides = 1;
        if (!process_field(dialog, futility_boundary_field))
            return;
    }
    complete_dialog(dialog);
}

constexpr InputDialog user_boundary_dialog =
    boundary_dialog(r::user_boundary_dialog, upper_boundary_fields, futility_edits,
                    {&D::futility_choice, futility_answers}, r::user_ok, r::user_help_button,
                    confirm_user_boundaries);

} // namespace

void edit_error_spending(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(error_spending_dialog, design, layer);
}

void edit_use_function(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(use_function_dialog, design, layer);
}

void edit_haybittle_b(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(haybittle_dialog, design, layer);
}

void edit_user_boundaries(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(user_boundary_dialog, design, layer);
}

} // namespace trialsim
