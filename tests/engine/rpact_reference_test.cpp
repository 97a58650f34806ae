// Analyses at numbers of events against an independent program: the R
// package rpact 3.3.4, getSimulationSurvival with 100000 iterations
// (rpact_event_looks.R beside this file makes the values below). Proportional
// hazards, exponential control survival with a median of 1 year, 500 subjects
// entering uniformly over 2 years, no censoring, one-sided alpha 0.025,
// O'Brien-Fleming-type and Pocock-type spending, hazard ratios 0.7 and 1.
//
// Each figure must lie within three standard errors of the difference of the
// two simulations. The methods differ in one way: rpact spends at the share
// of the planned events (exactly k / K here), this program at each
// replicate's observed information over the null information of the last
// count. Under hazard ratio 0.7 the observed information at a count is a
// little below a quarter of it (the risk sets drift apart), so the interim
// looks spend slightly less: with 20000 replicates the cumulative rejections
// at the interim looks were up to 0.007 below rpact's (0.5451 against 0.5524
// at the second of three O'Brien-Fleming looks, 0.5757 against 0.5821 at the
// third of five Pocock looks) and the power within 0.002 of it (0.8964
// against 0.8947, 0.8378 against 0.8381); under hazard ratio 1 every figure
// was within 0.001, the mean events at the stop within 1 event throughout.
//
// A second set (rpact_one_interval.R) writes the control curve as it is most
// naturally typed, one exponential interval to 10 years: 600 subjects over 1
// year, O'Brien-Fleming-type spending, two and three looks. The null variance
// comes from the curve as simulated, so one interval gives the scale of many.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "design/trial_design.h"
#include "engine/run_services.h"
#include "engine/simulation_results.h"
#include "numerics/subtractive_generator.h"
#include "report/diagnostics.h"
#include "report/report_test_support.h"
#include "report/reported_run.h"
#include "report/simulation_report.h"

namespace trialsim {
namespace {

using testing::set_values;

constexpr int replicates = 2000;
constexpr double rpact_iterations = 100000;

struct RpactCase {
    std::string name;
    std::vector<float> events;
    int use_function; // 1 O'Brien-Fleming type, 2 Pocock type
    float hazard_ratio;
    std::vector<double> cumulative_rejection; // rpact's, per analysis; the last is the power
    double expected_events;                   // at the stop
    // The control curve as one interval to 10 years, 600 subjects over 1
    // year; otherwise quarter years to 5 and 500 subjects over 2 years.
    bool one_interval = false;
};

const RpactCase rpact_cases[] = {
    {"three_looks_obrien_fleming_hr07", {110, 220, 330}, 1, 0.7f, {0.03155, 0.55244, 0.89473}, 265.761},
    {"three_looks_obrien_fleming_hr1", {110, 220, 330}, 1, 1.0f, {0.00007, 0.00613, 0.02464}, 329.318},
    {"three_looks_pocock_hr07", {110, 220, 330}, 2, 0.7f, {0.34175, 0.66290, 0.85080}, 219.489},
    {"three_looks_pocock_hr1", {110, 220, 330}, 2, 1.0f, {0.01127, 0.01929, 0.02496}, 326.639},
    {"five_looks_obrien_fleming_hr07",
     {66, 132, 198, 264, 330},
     1,
     0.7f,
     {0.00023, 0.09515, 0.43277, 0.73371, 0.89115},
     246.717},
    {"five_looks_obrien_fleming_hr1",
     {66, 132, 198, 264, 330},
     1,
     1.0f,
     {0.00000, 0.00031, 0.00371, 0.01231, 0.02474},
     328.922},
    {"five_looks_pocock_hr07",
     {66, 132, 198, 264, 330},
     2,
     0.7f,
     {0.15960, 0.38147, 0.58212, 0.73305, 0.83806},
     207.488},
    {"five_looks_pocock_hr1",
     {66, 132, 198, 264, 330},
     2,
     1.0f,
     {0.00706, 0.01314, 0.01797, 0.02191, 0.02526},
     326.035},
    {"one_interval_two_looks_hr07", {210, 350}, 1, 0.7f, {0.46369, 0.91217}, 285.084, true},
    {"one_interval_two_looks_hr1", {210, 350}, 1, 1.0f, {0.00373, 0.02561}, 349.478, true},
    {"one_interval_three_looks_hr07", {150, 250, 350}, 1, 0.7f, {0.14408, 0.65400, 0.91038}, 270.192, true},
    {"one_interval_three_looks_hr1", {150, 250, 350}, 1, 1.0f, {0.00061, 0.00804, 0.02555}, 349.135, true},
};

// Exponential curves given every quarter year up to 5 years, or as one
// interval to 10 years (they continue with the same hazard beyond). A
// censoring survival of 1 never censors.
TrialDesign reference_design(const RpactCase& c)
{
    TrialDesign d;
    d.num_analyses = static_cast<int>(c.events.size());
    d.event_driven = 1;
    d.num_event_counts = d.num_analyses;
    for (int k = 1; k <= d.num_analyses; ++k) d.analysis_events[k] = c.events[static_cast<std::size_t>(k - 1)];
    d.accrual_period = 2.0f;
    d.accrual_rate = 250.0f;
    d.type1_error = 0.025f;
    d.num_sides = 1;
    d.seed = 20261214;
    d.num_simulations = replicates;
    d.num_statistics = 1;
    d.boundary_method = 2;
    d.use_function = c.use_function;
    d.futility_flag = 1.0f;
    d.baseline_intervals = max_intervals;
    d.alt_method = 1.0f;
    d.alt_intervals = max_intervals;
    d.baseline_survival[0] = 1.0f;
    d.alt_survival[0] = 1.0f;
    for (int i = 1; i <= max_intervals; ++i) {
        const float x = 0.25f * static_cast<float>(i);
        d.baseline_cutpoints[i] = x;
        d.alt_cutpoints[i] = x;
        d.baseline_survival[i] = std::exp2(-x); // median 1 year
        d.alt_survival[i] = std::exp2(-x * c.hazard_ratio);
    }
    if (c.one_interval) {
        d.accrual_period = 1.0f;
        d.accrual_rate = 600.0f;
        d.baseline_intervals = 1;
        d.alt_intervals = 1;
        d.baseline_cutpoints[1] = d.alt_cutpoints[1] = 10.0f;
        d.baseline_survival[1] = std::exp2(-10.0f);
        d.alt_survival[1] = std::exp2(-10.0f * c.hazard_ratio);
    }
    d.cens_control_intervals = 1;
    set_values(d.cens_control_cutpoints, 0, {0.0f, 10.0f});
    set_values(d.cens_control_survival, 0, {1.0f, 1.0f});
    d.cens_treat_intervals = 1;
    set_values(d.cens_treat_cutpoints, 0, {0.0f, 10.0f});
    set_values(d.cens_treat_survival, 0, {1.0f, 1.0f});
    return d;
}

// Three standard errors of the difference of two simulated rates; a rate
// rpact never saw counts as one replicate in ours.
double rate_tolerance(double p)
{
    p = std::max(p, 1.0 / replicates);
    return 3.0 * std::sqrt(p * (1.0 - p) * (1.0 / replicates + 1.0 / rpact_iterations));
}

// Three standard errors of the difference of the mean events at the stop,
// from the distribution of the stopping look that rpact's rejections give
// (the events at a look are its count).
double events_tolerance(const RpactCase& c)
{
    const std::size_t K = c.events.size();
    double variance = 0;
    double before = 0;
    for (std::size_t k = 0; k < K; ++k) {
        const double stop = k + 1 == K ? 1.0 - before : c.cumulative_rejection[k] - before;
        variance += stop * std::pow(c.events[k] - c.expected_events, 2);
        before = c.cumulative_rejection[k];
    }
    return 3.0 * std::sqrt(variance * (1.0 / replicates + 1.0 / rpact_iterations)) + 0.5;
}

class EventLooksAgainstRpact : public ::testing::TestWithParam<RpactCase> {};

TEST_P(EventLooksAgainstRpact, PowerRejectionsAndEventsWithinThreeStandardErrors)
{
    const RpactCase& c = GetParam();
    TrialDesign design = reference_design(c);
    auto report = testing::blank_report();
    SubtractiveGenerator generator;
    CollectedDiagnostics diagnostics;
    RunServices services{diagnostics, {}, {}};
    const SimulationResults results = run_reported_simulation(design, *report, generator, services);
    ASSERT_TRUE(results.simulated);

    const StatisticTally& tally = results.tally.statistics[1];
    int rejections = 0;
    for (int k = 1; k <= design.num_analyses; ++k) {
        rejections += tally.analyses[static_cast<std::size_t>(k)].rejected_upper;
        const double ours = static_cast<double>(rejections) / replicates;
        const double theirs = c.cumulative_rejection[static_cast<std::size_t>(k - 1)];
        EXPECT_NEAR(ours, theirs, rate_tolerance(theirs)) << "cumulative rejection at analysis " << k;
    }
    const double events = static_cast<double>(tally.events_at_stop) / replicates;
    EXPECT_NEAR(events, c.expected_events, events_tolerance(c)) << "expected events";
}

INSTANTIATE_TEST_SUITE_P(Designs, EventLooksAgainstRpact, ::testing::ValuesIn(rpact_cases),
                         [](const ::testing::TestParamInfo<RpactCase>& param_info) { return param_info.param.name; });

} // namespace
} // namespace trialsim
