#include "dialogs/survival_functions_dialog.h"

#include <array>

#include "dialogs/field_checks.h"
#include "dialogs/field_processing.h"
#include "dialogs/field_rules.h"
#include "dialogs/input_dialog.h"
#include "dialogs/dialog_resources.h"

namespace trialsim {
namespace {

namespace r = resource;
using D = TrialDesign;

constexpr int by_probabilities = 1;
constexpr int by_hazard_ratios = 2;

void alt_cutpoints_rule(std::span<float> cutpoints, int n)
{
    spread_cutpoints_if_last_below(cutpoints, n, 10.0f);  // no element 0: the first interval starts at 0
}

void hazard_ratios_rule(std::span<float> ratios, int n)
{
    for (float& ratio : ratios.subspan(1, static_cast<std::size_t>(n)))
        if (ratio < 1.0e-6f)
            ratio = 1.0f;
}

constexpr std::array<InputField, 5> curve_fields{
    IntegerField{r::survival_baseline_intervals, &D::baseline_intervals, text_field<&D::baseline_intervals_text>,
                 at_least_one, max_intervals},
    ListField{r::survival_baseline_cutpoints, array_of<&D::baseline_cutpoints>, &D::baseline_intervals,
              text_field<&D::baseline_cutpoints_text>, survival_curve_cutpoints, curve_cutpoints_check},
    ListField{r::survival_baseline_survival, array_of<&D::baseline_survival>, &D::baseline_intervals,
              text_field<&D::baseline_survival_text>, curve_survival, curve_survival_check},
    IntegerField{r::survival_alt_intervals, &D::alt_intervals, text_field<&D::alt_intervals_text>, at_least_one,
                 max_intervals},
    ListField{r::survival_alt_cutpoints, array_of<&D::alt_cutpoints>, &D::alt_intervals,
              text_field<&D::alt_cutpoints_text>, alt_cutpoints_rule, curve_cutpoints_check},
};

constexpr ListField alt_survival_field{r::survival_alt_survival, array_of<&D::alt_survival>, &D::alt_intervals,
                                       text_field<&D::alt_survival_text>, curve_survival, curve_survival_check};

constexpr ListField hazard_ratios_field{r::survival_hazard_ratios, array_of<&D::hazard_ratios>, &D::alt_intervals,
                                        text_field<&D::hazard_ratios_text>, hazard_ratios_rule};

constexpr std::array<EditBinding, 2> alternative_edits{{
    {r::survival_alt_survival, text_field<&D::alt_survival_text>, by_probabilities},
    {r::survival_hazard_ratios, text_field<&D::hazard_ratios_text>, by_hazard_ratios},
}};

constexpr std::array<RadioBinding, 2> alternative_ways{{
    {r::survival_by_probabilities, by_probabilities},
    {r::survival_by_hazard_ratios, by_hazard_ratios},
}};

/// The way the alternative is given is stored only once both curves' counts
/// and cutpoints are accepted; only that way's field is read.
void confirm_survival(OpenDialog& dialog)
{
    TrialDesign& design = dialog.design;
    design.survival_complete = 0;
    if (!process_fields(dialog, curve_fields))
        return;
    design.alt_method_choice = dialog.pending_choice;
    design.alt_method = static_cast<float>(dialog.pending_choice);
    const ListField& alternative =
        dialog.pending_choice == by_hazard_ratios ? hazard_ratios_field : alt_survival_field;
    if (process_field(dialog, alternative))
        complete_dialog(dialog);
}

constexpr InputDialog dialog{
    .template_id = r::survival_dialog,
    .fields = curve_fields,
    .other_edits = alternative_edits,
    .radios = {&D::alt_method_choice, alternative_ways},
    .ok_id = r::survival_ok,
    .help_id = r::survival_help_button,
    .help_template = r::survival_help,
    .complete_flag = &D::survival_complete,
    .on_ok = confirm_survival,
};

} // namespace

void edit_survival_functions(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(dialog, design, layer);
}

} // namespace trialsim
