// A design with 2:1 allocation and accrual that ramps up, against rpact.
//
// The design (tests/scenarios/two_to_one_ramp_up.toml): exponential control
// survival with a median of 2 years, proportional hazards, 2:1 allocation,
// accrual 0.5 years at 50 a year then 2.5 years at 300 (775 subjects), no
// censoring, the logrank at 2, 3 and 4.5 years, one-sided at 0.025.
//
// The reference values come from rpact 4.x (R), with lambda2 = log(2)/2,
// allocation 2:1, accrualTime = c(0, 0.5, 3), accrualIntensity = c(50, 300),
// maxNumberOfSubjects = 775, and the looks at the events expected at 2, 3
// and 4.5 years under the case's hazard ratio (getEventProbabilities: 91.10,
// 221.11, 407.17 events at 0.7; 110.43, 263.68, 470.97 at 1), so that the
// analyses fall at the design's calendar times. The boundaries are
//   getDesignGroupSequential(kMax = 3, alpha = 0.025, sided = 1,
//     typeOfDesign = "asOF" or "asP", informationRates = events / events[3])
// and the run uses their critical values as its own (method 4). The
// figures are rpact's simulation,
//   getSimulationSurvival(design, hazardRatio = ..., directionUpper = FALSE,
//     allocation1 = 2, allocation2 = 1, plannedEvents = round(events),
//     maxNumberOfIterations = 50000, seed = 4711):
// cumsum(rejectPerStage) and expectedNumberOfEvents.
//
// Where the methods differ:
// - rpact's analytic getPowerSurvival gives less power at the early looks
//   (O'Brien-Fleming at 0.7: 0.0014, 0.372, 0.923 against the simulated
//   0.003, 0.414, 0.932; Pocock: 0.212, 0.594, 0.888 against 0.242, 0.630,
//   0.903): its normal approximation with drift log(HR) sqrt(p (1 - p) D)
//   holds for hazard ratios near 1 and equal groups, and with 2:1 and 0.7
//   it misses by more than the simulation error, so the simulation is the
//   reference.
// - Under the null hypothesis the logrank with 2:1 allocation is slightly
//   anti-conservative at these numbers of events (rpact's own simulation:
//   0.0274 and 0.0280 for a nominal 0.025); the run must agree with that,
//   not with 0.025.
// - rpact looks at fixed numbers of events, this program at fixed calendar
//   times when the number of events is random around the same mean: the
//   rejection rates move by less than a simulation standard error.
// The tolerance is three standard errors of the difference of the two
// simulations.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "design/trial_design.h"
#include "engine/run_services.h"
#include "engine/simulation_results.h"
#include "numerics/subtractive_generator.h"
#include "report/diagnostics.h"
#include "report/report_test_support.h"
#include "report/reported_run.h"
#include "report/simulation_report.h"
#include "scenarios/scenarios.h"

namespace trialsim {
namespace {

constexpr int replicates = 4000;
constexpr double rpact_iterations = 50000;
constexpr int looks = 3;

struct ReferenceCase {
    std::string name;
    float hazard_ratio;
    std::array<float, looks> boundaries;            // rpact's criticalValues
    std::array<double, looks> cumulative_rejection; // cumsum(rejectPerStage)
    double expected_events;                         // expectedNumberOfEvents
};

const ReferenceCase reference_cases[] = {
    {"obrien_fleming_hazard_ratio_0_7", 0.7f, {4.596269f, 2.826599f, 1.973124f}, {0.003, 0.41398, 0.9324}, 329.6099},
    {"obrien_fleming_hazard_ratio_1", 1.0f, {4.483082f, 2.777599f, 1.97522f}, {0.0, 0.00372, 0.02742}, 470.23},
    {"pocock_hazard_ratio_0_7", 0.7f, {2.402932f, 2.315768f, 2.243381f}, {0.242, 0.63022, 0.90326}, 258.3192},
    {"pocock_hazard_ratio_1", 1.0f, {2.388282f, 2.310422f, 2.250615f}, {0.00992, 0.01906, 0.02802}, 465.527},
};

/// The standard error of the difference of two simulated rates near p.
double rate_difference_se(double p)
{
    // A rate near 0 has a binomial error of at least one replicate in the run.
    const double q = std::max(p, 1.0 / replicates);
    return std::sqrt(q * (1.0 - q) * (1.0 / replicates + 1.0 / rpact_iterations));
}

/// The mean over replicates of the events where each replicate stopped, and
/// its standard error: from the mean at each analysis and the share that
/// stopped there, the spread within an analysis taken as at most its mean
/// (a count of events among a fixed number of subjects).
struct MeanAtStop {
    double mean = 0.0;
    double standard_error = 0.0;
};

MeanAtStop events_at_stop(const StatisticTally& tally)
{
    double mean = 0.0;
    double second = 0.0;
    for (int k = 1; k <= looks; ++k) {
        const AnalysisTally& analysis = tally.analyses[static_cast<std::size_t>(k)];
        const double at_k = static_cast<double>(analysis.events_sum) / analysis.evaluated;
        const int stopped = k == looks ? analysis.running : analysis.rejected_upper + analysis.rejected_lower;
        const double share = static_cast<double>(stopped) / replicates;
        mean += share * at_k;
        second += share * (at_k * at_k + at_k);
    }
    return {mean, std::sqrt((second - mean * mean) / replicates)};
}

SimulationResults run(TrialDesign& d)
{
    auto report = testing::blank_report();
    SubtractiveGenerator generator;
    CollectedDiagnostics diagnostics;
    RunServices services{diagnostics, {}, {}};
    return run_reported_simulation(d, *report, generator, services);
}

class AgainstRpact : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(AgainstRpact, RejectionAndEventsWithinThreeStandardErrors)
{
    const ReferenceCase& c = GetParam();
    TrialDesign d = testing::load_scenario("two_to_one_ramp_up", replicates);
    d.hazard_ratios[1] = c.hazard_ratio;
    d.boundary_method = 4;
    for (int k = 1; k <= looks; ++k) d.upper_boundary[static_cast<std::size_t>(k)] = c.boundaries[k - 1];
    const SimulationResults results = run(d);
    ASSERT_TRUE(results.simulated);

    const StatisticTally& logrank = results.tally.statistics[1];
    int rejections = 0;
    for (int k = 1; k <= looks; ++k) {
        const AnalysisTally& analysis = logrank.analyses[static_cast<std::size_t>(k)];
        rejections += analysis.rejected_upper + analysis.rejected_lower;
        const double expected = c.cumulative_rejection[static_cast<std::size_t>(k - 1)];
        EXPECT_NEAR(static_cast<double>(rejections) / replicates, expected, 3.0 * rate_difference_se(expected))
            << "analysis " << k;
    }
    const MeanAtStop events = events_at_stop(logrank);
    EXPECT_NEAR(events.mean, c.expected_events,
                3.0 * events.standard_error * std::sqrt(1.0 + replicates / rpact_iterations));
}

INSTANTIATE_TEST_SUITE_P(Designs, AgainstRpact, ::testing::ValuesIn(reference_cases),
                         [](const ::testing::TestParamInfo<ReferenceCase>& param_info) {
                             return param_info.param.name;
                         });

// By 2 years the pieces have accrued 0.5 x 50 + 1.5 x 300 = 475 of the 775
// subjects: the number entered by then is binomial(775, 475/775) in each
// replicate, and 2:1 puts 517 in treatment (775 x 2/3 = 516.67 rounded).
TEST(TwoToOneRampUp, EntersAsTheAccrualPiecesSay)
{
    TrialDesign d = testing::load_scenario("two_to_one_ramp_up", replicates);
    d.boundary_method = 4;
    for (int k = 1; k <= looks; ++k) d.upper_boundary[static_cast<std::size_t>(k)] = 100.0f; // never crossed
    const SimulationResults results = run(d);
    ASSERT_TRUE(results.simulated);
    const AnalysisTally& first = results.tally.statistics[1].analyses[1];
    ASSERT_EQ(first.evaluated, replicates);
    const double share = 475.0 / 775.0;
    const double se = std::sqrt(775.0 * share * (1.0 - share) / replicates);
    EXPECT_NEAR(static_cast<double>(first.subjects_sum) / replicates, 475.0, 3.0 * se);
    EXPECT_EQ(results.tally.statistics[1].analyses[2].subjects_sum, std::int64_t{775} * replicates);
}

} // namespace
} // namespace trialsim
