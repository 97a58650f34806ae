#include "dialogs/interim_analysis_dialog.h"

#include <array>
#include <cstddef>

#include "dialogs/dialog_resources.h"
#include "dialogs/field_checks.h"
#include "dialogs/field_rules.h"
#include "dialogs/input_dialog.h"

namespace trialsim
{
namespace
{

namespace r = resource;
using D = TrialDesign;

/// The seed the generator uses when the user asks for the built-in one (0).
constexpr int built_in_seed = -123457;

void last_time_at_least_zero(std::span<float> times, int k)
{
    float& last = times[static_cast<std::size_t>(k)];
    if (last <= 0.0f) last = 10.0f;
}

constexpr std::array<InputField, 8> fields{
    IntegerField{r::interim_num_analyses, &D::num_analyses, text_field<&D::num_analyses_text>, at_least_one,
                 max_analyses},
    ListField{r::interim_analysis_times, array_of<&D::analysis_times>, &D::num_analyses,
              text_field<&D::analysis_times_text>, last_time_at_least_zero, analysis_times_check},
    RealField{r::interim_accrual_period, &D::accrual_period, text_field<&D::accrual_period_text>,
              [](float period) { return period <= 0.0f ? 10.0f : period; }},
    RealField{r::interim_accrual_rate, &D::accrual_rate, text_field<&D::accrual_rate_text>,
              [](float rate) { return rate <= 0.0f ? 10.0f : rate; }, nullptr, sample_size_check},
    RealField{r::interim_type1_error, &D::type1_error, text_field<&D::type1_error_text>, type1_error_rule,
              type1_error_check},
    IntegerField{r::interim_num_sides, &D::num_sides, text_field<&D::num_sides_text>,
                 [](int sides) { return sides <= 0 ? 2 : sides; }, 0, num_sides_check},
    IntegerField{r::interim_seed, &D::seed, text_field<&D::seed_text>,
                 [](int seed) { return seed == 0 ? built_in_seed : seed; }, 0, seed_check},
    IntegerField{r::interim_num_simulations, &D::num_simulations, text_field<&D::num_simulations_text>,
                 [](int count) { return count <= 0 ? 1000 : count; }},
};

constexpr InputDialog dialog{
    .template_id = r::interim_dialog,
    .fields = fields,
    .other_edits = {},
    .radios = {},
    .ok_id = r::interim_ok,
    .help_id = r::interim_help_button,
    .help_template = r::interim_help,
    .complete_flag = &D::interim_complete,
    .on_ok = confirm_fields,
};

} // namespace

void edit_interim_analysis(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(dialog, design, layer);
}

} // namespace trialsim
