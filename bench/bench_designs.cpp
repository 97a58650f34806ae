#include "bench_designs.h"

#include <initializer_list>

namespace trialsim::bench {

namespace {

template <std::size_t N>
void set_values(std::array<float, N>& target, std::size_t first, std::initializer_list<float> values)
{
    for (float v : values) target[first++] = v;
}

// Survival, censoring and crossover of the sample design.
void set_sample_curves(TrialDesign& d)
{
    d.baseline_intervals = 2;
    set_values(d.baseline_cutpoints, 0, {0.0f, 5.0f, 8.0f});
    set_values(d.baseline_survival, 0, {1.0f, 0.5f, 1.0e-5f});
    d.alt_method = 1.0f;
    d.alt_intervals = 3;
    set_values(d.alt_cutpoints, 1, {1.0f, 3.0f, 8.0f});
    set_values(d.alt_survival, 0, {1.0f, 0.9f, 0.7f, 1.0e-5f});
    d.cens_control_intervals = 2;
    set_values(d.cens_control_cutpoints, 0, {0.0f, 5.0f, 8.0f});
    set_values(d.cens_control_survival, 0, {1.0f, 0.933f, 1.0e-5f});
    d.cens_treat_intervals = 2;
    set_values(d.cens_treat_cutpoints, 0, {0.0f, 5.0f, 8.0f});
    set_values(d.cens_treat_survival, 0, {1.0f, 0.937f, 1.0e-5f});
    d.dropin_points = 5;
    set_values(d.dropin_times, 1, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f});
    set_values(d.dropin_rates, 1, {0.03f, 0.03f, 0.03f, 0.03f, 0.03f});
    d.dropout_points = 5;
    set_values(d.dropout_times, 1, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f});
    set_values(d.dropout_rates, 1, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f});
}

} // namespace

TrialDesign default_design(int num_simulations)
{
    TrialDesign d;
    d.num_analyses = 9;
    set_values(d.analysis_times, 1, {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f});
    d.accrual_period = 3.0f;
    d.accrual_rate = 300.0f;
    d.type1_error = 0.05f;
    d.num_sides = 2;
    d.seed = 666;
    d.num_simulations = num_simulations;
    d.num_statistics = 2;
    set_values(d.rho, 1, {0.0f, 1.0f});
    set_values(d.tau, 1, {0.0f, 0.0f});
    d.boundary_method = 2;
    d.use_function = 4;
    d.boundary_b = 3.0f;
    set_sample_curves(d);
    return d;
}

TrialDesign large_design(int num_simulations)
{
    TrialDesign d = default_design(num_simulations);
    d.num_analyses = 12;
    set_values(d.analysis_times, 1,
               {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f});
    d.accrual_period = 3.5f;
    d.accrual_rate = 2000.0f;
    d.num_statistics = 5;
    set_values(d.rho, 1, {0.0f, 1.0f, 0.0f, 1.0f, 0.5f});
    set_values(d.tau, 1, {0.0f, 0.0f, 1.0f, 1.0f, 0.5f});
    d.use_function = 1;
    return d;
}

} // namespace trialsim::bench
