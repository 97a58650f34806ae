/*
 * Sets up the survival functions dialog through the shared input dialog runner. Its radio group,
 * bound to alt_method_choice, picks how the alternative curve is entered. Its OK goes through
 * confirm_choice_with, instantiated with accept_survival_functions.
 */
#include "dialogs/survival_functions_dialog.h"

#include <array>

#include "design/design_choices.h"
#include "dialogs/dialog_resources.h"
#include "dialogs/input_dialog.h"

namespace trialsim {
namespace {

namespace r = resource;
using D = TrialDesign;

// Each radio id maps to the value that is stored in alt_method_choice: survival probabilities or
// hazard ratios to the baseline.
constexpr std::array<RadioBinding, 2> alternative_ways{{
    {r::survival_by_probabilities, alternative_by_probabilities},
    {r::survival_by_hazard_ratios, alternative_by_hazard_ratios},
}};

constexpr InputDialog dialog{
    .template_id = r::survival_dialog,
    .category = DesignCategory::survival_functions,
    .radios = {&D::alt_method_choice, alternative_ways},
    .ok_id = r::survival_ok,
    .help_id = r::survival_help_button,
    .help_template = r::survival_help,
    .on_ok = confirm_choice_with<accept_survival_functions>,
};

} // namespace

void edit_survival_functions(TrialDesign& design, DialogLayer& layer) { run_input_dialog(dialog, design, layer); }

} // namespace trialsim
