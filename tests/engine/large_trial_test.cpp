// Trials of tens of thousands of subjects are right, not only the same as
// the smaller ones: the power of one look against Schoenfeld's formula, and
// the type I error of twelve looks under the null hypothesis.

#include <gtest/gtest.h>

#include <cmath>

#include "design/trial_design.h"
#include "engine/run_services.h"
#include "engine/simulation_results.h"
#include "numerics/subtractive_generator.h"
#include "report/diagnostics.h"
#include "report/report_test_support.h"
#include "report/reported_run.h"
#include "report/simulation_report.h"
#include "scenarios/scenarios.h"

namespace trialsim::large_trial_tests {
namespace {

using testing::set_values;

SimulationResults run(TrialDesign& design)
{
    auto report = testing::blank_report();
    SubtractiveGenerator generator;
    CollectedDiagnostics diagnostics;
    RunServices services{diagnostics, {}, {}};
    return run_reported_simulation(design, *report, generator, services);
}

double normal_cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// The share of subjects entering uniformly over [0, a] whose exponential
// event (hazard h) comes by calendar time t >= a:
// 1 - (exp(-h (t - a)) - exp(-h t)) / (h a).
double event_share(double h, double a, double t) { return 1.0 - (std::exp(-h * (t - a)) - std::exp(-h * t)) / (h * a); }

// Schoenfeld's formula for the logrank with equal groups: power =
// Phi(sqrt(D / 4) |log HR| - z(1 - alpha)), one-sided at alpha, D the
// expected events.
//
// 40000 subjects enter over 1 year; control hazard 0.05 a year (one
// exponential interval to 10 years), hazard ratio 0.9, no censoring, one
// look at 2 years, one-sided 0.025. The control group expects 20000 *
// 0.07216 events, the treated 20000 * 0.06519, D = 2747.1, and the power is
// Phi(sqrt(2747.1 / 4) * 0.10536 - 1.95996) = Phi(0.8011) = 0.7885. With
// 1000 replicates its standard error is 0.0129: the run must lie within
// 3 SE + 0.01 = 0.049 of it (the formula's own error at a hazard ratio of
// 0.9 and equal groups is well below 0.01).
TEST(LargeTrials, OneLookOfFortyThousandSubjectsHasSchoenfeldsPower)
{
    constexpr int replicates = 1000;
    constexpr double control_hazard = 0.05;
    constexpr double hazard_ratio = 0.9;
    TrialDesign d;
    d.num_analyses = 1;
    d.analysis_times[1] = 2.0f;
    d.accrual_period = 1.0f;
    d.accrual_rate = 40000.0f;
    d.type1_error = 0.025f;
    d.num_sides = 1;
    d.seed = 20261214;
    d.num_simulations = replicates;
    d.num_statistics = 1;
    d.boundary_method = 2;
    d.use_function = 1;
    d.futility_flag = 1.0f;
    d.alt_method = 1.0f;
    d.baseline_intervals = d.alt_intervals = 1;
    d.baseline_survival[0] = d.alt_survival[0] = 1.0f;
    d.baseline_cutpoints[1] = d.alt_cutpoints[1] = 10.0f;
    d.baseline_survival[1] = static_cast<float>(std::exp(-10.0 * control_hazard));
    d.alt_survival[1] = static_cast<float>(std::exp(-10.0 * control_hazard * hazard_ratio));
    d.cens_control_intervals = d.cens_treat_intervals = 1;
    set_values(d.cens_control_cutpoints, 0, {0.0f, 10.0f});
    set_values(d.cens_control_survival, 0, {1.0f, 1.0f});
    set_values(d.cens_treat_cutpoints, 0, {0.0f, 10.0f});
    set_values(d.cens_treat_survival, 0, {1.0f, 1.0f});

    const SimulationResults results = run(d);
    ASSERT_TRUE(results.simulated);
    ASSERT_EQ(results.sample_size, 40000);

    const double events =
        20000.0 * (event_share(control_hazard, 1.0, 2.0) + event_share(control_hazard * hazard_ratio, 1.0, 2.0));
    EXPECT_NEAR(events, 2747.1, 0.5) << "the numbers in the comment";
    const double expected = normal_cdf(std::sqrt(events / 4.0) * -std::log(hazard_ratio) - 1.959964);
    const double power = static_cast<double>(results.rejections[1]) / replicates;
    const double tolerance = 3.0 * std::sqrt(expected * (1.0 - expected) / replicates) + 0.01;
    EXPECT_NEAR(power, expected, tolerance);
}

// The null scenario (equal curves, crossover, censoring) with the logrank
// alone, 50000 subjects over 2 years, twelve looks every half year and
// O'Brien-Fleming's boundary, two-sided at 0.05: the logrank rejects at most
// alpha + 3 SE (0.0731 with 800 replicates, as many as about fifteen seconds
// of processor time allow; 2000 replicates gave 0.0545).
TEST(LargeTrials, TwelveLooksAtFiftyThousandSubjectsKeepTheTypeOneError)
{
    constexpr int replicates = 800;
    TrialDesign d = testing::load_scenario("null_hypothesis", replicates);
    d.num_statistics = 1;
    d.accrual_period = 2.0f;
    d.accrual_rate = 25000.0f;
    d.num_analyses = 12;
    for (int k = 1; k <= 12; ++k) d.analysis_times[k] = 0.5f * static_cast<float>(k);
    d.boundary_method = 2;
    d.use_function = 1;
    d.num_sides = 2;

    const SimulationResults results = run(d);
    ASSERT_TRUE(results.simulated);
    ASSERT_EQ(results.sample_size, 50000);
    const double alpha = 0.05;
    const double limit = alpha + 3.0 * std::sqrt(alpha * (1.0 - alpha) / replicates);
    EXPECT_LE(static_cast<double>(results.rejections[1]) / replicates, limit);
}

} // namespace
} // namespace trialsim::large_trial_tests
