#include "dialogs/test_statistics_dialog.h"

#include <array>

#include "dialogs/field_checks.h"
#include "dialogs/field_rules.h"
#include "dialogs/input_dialog.h"
#include "dialogs/dialog_resources.h"

namespace trialsim {
namespace {

namespace r = resource;
using D = TrialDesign;

/// Values are stored as entered: a variance of 0 asks the simulation to
/// compute it. rho and tau are refused outside the range of field_checks.h.
constexpr ListField statistic_list(int control_id, std::span<float> (*array)(TrialDesign&), TextField text,
                                   Refusal (*check)(std::span<const float>, int) = nullptr)
{
    return {control_id, array, &D::num_statistics, text, nullptr, check};
}

constexpr std::array<InputField, 5> fields{
    IntegerField{r::statistics_count, &D::num_statistics, text_field<&D::num_statistics_text>, at_least_one,
                 max_statistics},
    statistic_list(r::statistics_rho, array_of<&D::rho>, text_field<&D::rho_text>, rho_check),
    statistic_list(r::statistics_tau, array_of<&D::tau>, text_field<&D::tau_text>, tau_check),
    statistic_list(r::statistics_variance_min, array_of<&D::variance_min>, text_field<&D::variance_min_text>),
    statistic_list(r::statistics_variance_max, array_of<&D::variance_max>, text_field<&D::variance_max_text>),
};

constexpr InputDialog dialog{
    .template_id = r::statistics_dialog,
    .fields = fields,
    .other_edits = {},
    .radios = {},
    .ok_id = r::statistics_ok,
    .help_id = r::statistics_help_button,
    .help_template = r::statistics_help,
    .complete_flag = &D::statistics_complete,
    .on_ok = confirm_fields,
};

} // namespace

void edit_test_statistics(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(dialog, design, layer);
}

} // namespace trialsim
