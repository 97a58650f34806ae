#include "dialogs/censoring_functions_dialog.h"

#include <array>

#include "dialogs/field_checks.h"
#include "dialogs/field_rules.h"
#include "dialogs/input_dialog.h"
#include "dialogs/dialog_resources.h"

namespace trialsim {
namespace {

namespace r = resource;
using D = TrialDesign;

// A last cutpoint below 1.0E-6 spreads the cutpoints evenly over 20 years
// here; the survival curves use 10.
constexpr std::array<InputField, 6> fields{
    IntegerField{r::censoring_control_intervals, &D::cens_control_intervals,
                 text_field<&D::cens_control_intervals_text>, at_least_one, max_intervals},
    ListField{r::censoring_control_cutpoints, array_of<&D::cens_control_cutpoints>, &D::cens_control_intervals,
              text_field<&D::cens_control_cutpoints_text>, censoring_curve_cutpoints, curve_cutpoints_check},
    ListField{r::censoring_control_survival, array_of<&D::cens_control_survival>, &D::cens_control_intervals,
              text_field<&D::cens_control_survival_text>, curve_survival, curve_survival_check},
    IntegerField{r::censoring_treat_intervals, &D::cens_treat_intervals, text_field<&D::cens_treat_intervals_text>,
                 at_least_one, max_intervals},
    ListField{r::censoring_treat_cutpoints, array_of<&D::cens_treat_cutpoints>, &D::cens_treat_intervals,
              text_field<&D::cens_treat_cutpoints_text>, censoring_curve_cutpoints, curve_cutpoints_check},
    ListField{r::censoring_treat_survival, array_of<&D::cens_treat_survival>, &D::cens_treat_intervals,
              text_field<&D::cens_treat_survival_text>, curve_survival, curve_survival_check},
};

constexpr InputDialog dialog{
    .template_id = r::censoring_dialog,
    .fields = fields,
    .other_edits = {},
    .radios = {},
    .ok_id = r::censoring_ok,
    .help_id = r::censoring_help_button,
    .help_template = r::censoring_help,
    .complete_flag = &D::censoring_complete,
    .on_ok = confirm_fields,
};

} // namespace

void edit_censoring_functions(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(dialog, design, layer);
}

} // namespace trialsim
