#include "dialogs/noncompliance_rates_dialog.h"

#include <array>

#include "dialogs/field_checks.h"
#include "dialogs/field_rules.h"
#include "dialogs/input_dialog.h"
#include "dialogs/dialog_resources.h"

namespace trialsim {
namespace {

namespace r = resource;
using D = TrialDesign;

// Times and rates are stored as entered, no ordering rule applies; the rates
// are probabilities and are refused outside [0, 1].
constexpr std::array<InputField, 6> fields{
    IntegerField{r::noncompliance_dropin_points, &D::dropin_points, text_field<&D::dropin_points_text>,
                 at_least_one, max_intervals},
    ListField{r::noncompliance_dropin_times, array_of<&D::dropin_times>, &D::dropin_points,
              text_field<&D::dropin_times_text>, nullptr},
    ListField{r::noncompliance_dropin_rates, array_of<&D::dropin_rates>, &D::dropin_points,
              text_field<&D::dropin_rates_text>, nullptr, crossover_rates_check},
    IntegerField{r::noncompliance_dropout_points, &D::dropout_points, text_field<&D::dropout_points_text>,
                 at_least_one, max_intervals},
    ListField{r::noncompliance_dropout_times, array_of<&D::dropout_times>, &D::dropout_points,
              text_field<&D::dropout_times_text>, nullptr},
    ListField{r::noncompliance_dropout_rates, array_of<&D::dropout_rates>, &D::dropout_points,
              text_field<&D::dropout_rates_text>, nullptr, crossover_rates_check},
};

constexpr InputDialog dialog{
    .template_id = r::noncompliance_dialog,
    .fields = fields,
    .other_edits = {},
    .radios = {},
    .ok_id = r::noncompliance_ok,
    .help_id = r::noncompliance_help_button,
    .help_template = r::noncompliance_help,
    .complete_flag = &D::noncompliance_complete,
    .on_ok = confirm_fields,
};

} // namespace

void edit_noncompliance_rates(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(dialog, design, layer);
}

} // namespace trialsim
