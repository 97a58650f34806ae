// Type I error under the null hypothesis: with the same survival in both
// groups every statistic must reject at most alpha plus three standard errors
// of the simulated rate, whatever the boundary method, the number of looks,
// the sides, the weights, the allocation, the accrual, and however little
// the information grows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "design/trial_design.h"
#include "engine/run_services.h"
#include "numerics/subtractive_generator.h"
#include "report/diagnostics.h"
#include "report/report_test_support.h"
#include "report/reported_run.h"
#include "report/simulation_report.h"
#include "scenarios/scenarios.h"

namespace trialsim {
namespace {

using testing::set_values;

constexpr int replicates = 2000;

// The sample design with the treatment curve equal to the control curve, 200
// subjects and four statistics: the logrank, and G(1, 0), G(0, 1), G(1, 1)
// whose weights let the information saturate or start late.
TrialDesign null_design() { return testing::load_scenario("null_hypothesis", replicates); }

void set_times(TrialDesign& d, std::initializer_list<float> times)
{
    d.num_analyses = static_cast<int>(times.size());
    set_values(d.analysis_times, 1, times);
}

void nine_looks(TrialDesign& d) { set_times(d, {1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5}); }
void twelve_half_years(TrialDesign& d) { set_times(d, {0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 5.5f, 6}); }
// Follow-up ends by year 11: the last looks add no information.
void twelve_years(TrialDesign& d) { set_times(d, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}); }

// Design options: groups of unequal size, and accrual that ramps up over
// three pieces (10 + 60 + 150 = 220 subjects).
void two_to_one(TrialDesign& d)
{
    d.allocation_ratio_text.assign("2:1");
    d.allocation_treatment = 2.0f;
    d.allocation_control = 1.0f;
}

void one_to_two(TrialDesign& d)
{
    d.allocation_ratio_text.assign("1:2");
    d.allocation_treatment = 1.0f;
    d.allocation_control = 2.0f;
}

void ramp_up(TrialDesign& d)
{
    d.accrual_lengths_text.assign("0.5, 1, 1.5");
    d.accrual_rates_text.assign("20, 60, 100");
    d.accrual_pieces = 3;
    set_values(d.accrual_lengths, 1, {0.5f, 1.0f, 1.5f});
    set_values(d.accrual_rates, 1, {20.0f, 60.0f, 100.0f});
}

void two_to_one_ramp_up(TrialDesign& d)
{
    two_to_one(d);
    ramp_up(d);
}

// Analyses at numbers of events (both groups), optionally with latest times.
void set_events(TrialDesign& d, std::initializer_list<float> counts, std::initializer_list<float> latest = {})
{
    d.num_analyses = static_cast<int>(counts.size());
    d.event_driven = 1;
    d.num_event_counts = d.num_analyses;
    set_values(d.analysis_events, 1, counts);
    d.latest_times_given = latest.size() > 0 ? 1 : 0;
    d.num_latest_times = d.num_analyses;
    if (latest.size() > 0) set_values(d.latest_analysis_times, 1, latest);
}

void three_event_looks(TrialDesign& d) { set_events(d, {40, 80, 120}); }
void five_event_looks(TrialDesign& d) { set_events(d, {25, 50, 75, 100, 125}); }

struct NullCase {
    std::string name;
    void (*times)(TrialDesign&);
    int method;
    int use_function;
    int sides;
    void (*options)(TrialDesign&) = nullptr;
};

std::vector<NullCase> null_cases()
{
    std::vector<NullCase> cases;
    const char* use_names[] = {"", "obrien_fleming", "pocock", "linear", "siegmund"};
    for (int use = 1; use <= 4; ++use) {
        cases.push_back({std::string("nine_looks_") + use_names[use], nine_looks, 2, use, 2});
        cases.push_back({std::string("twelve_half_years_") + use_names[use], twelve_half_years, 2, use, 2});
    }
    cases.push_back({"twelve_years_obrien_fleming", twelve_years, 2, 1, 2});
    cases.push_back({"twelve_years_pocock_one_sided", twelve_years, 2, 2, 1});
    cases.push_back({"three_looks_at_one_time", [](TrialDesign& d) { set_times(d, {3, 3, 3}); }, 2, 1, 2});
    cases.push_back({"one_look", [](TrialDesign& d) { set_times(d, {4}); }, 2, 1, 2});
    cases.push_back({"one_look_one_sided", [](TrialDesign& d) { set_times(d, {4}); }, 2, 4, 1});
    cases.push_back({"nine_looks_linear_one_sided", nine_looks, 2, 3, 1});
    cases.push_back({"error_spending_equal_times",
                     [](TrialDesign& d) {
                         set_times(d, {2, 2, 4, 6});
                         set_values(d.cumulative_error, 0, {0.0f, 0.01f, 0.02f, 0.035f, 0.05f});
                     },
                     1, 1, 2});
    cases.push_back({"error_spending_twelve_years",
                     [](TrialDesign& d) {
                         twelve_years(d);
                         for (int k = 1; k <= 12; ++k) d.cumulative_error[k] = 0.05f * static_cast<float>(k) / 12.0f;
                     },
                     1, 1, 2});
    cases.push_back({"haybittle_twelve_years", twelve_years, 3, 1, 2});
    cases.push_back({"haybittle_one_sided", nine_looks, 3, 1, 1});
    for (int use = 1; use <= 4; ++use) {
        cases.push_back({std::string("two_to_one_nine_looks_") + use_names[use], nine_looks, 2, use, 2, two_to_one});
        cases.push_back({std::string("ramp_up_nine_looks_") + use_names[use], nine_looks, 2, use, 2, ramp_up});
        cases.push_back({std::string("three_event_looks_") + use_names[use], three_event_looks, 2, use, 2});
        cases.push_back({std::string("five_event_looks_") + use_names[use], five_event_looks, 2, use, 2});
    }
    cases.push_back({"one_to_two_ramp_up_pocock_one_sided", twelve_half_years, 2, 2, 1, [](TrialDesign& d) {
                         one_to_two(d);
                         ramp_up(d);
                     }});
    cases.push_back({"two_to_one_ramp_up_error_spending",
                     [](TrialDesign& d) {
                         set_times(d, {2, 3, 4, 6});
                         set_values(d.cumulative_error, 0, {0.0f, 0.01f, 0.02f, 0.035f, 0.05f});
                     },
                     1, 1, 2, two_to_one_ramp_up});
    cases.push_back({"two_to_one_ramp_up_haybittle", twelve_years, 3, 1, 2, two_to_one_ramp_up});
    cases.push_back({"event_looks_with_latest_times",
                     [](TrialDesign& d) {
                         set_events(d, {40, 80, 120, 160}, {2, 3, 4, 5});
                     },
                     2, 1, 2});
    cases.push_back({"event_looks_error_spending",
                     [](TrialDesign& d) {
                         five_event_looks(d);
                         set_values(d.cumulative_error, 0, {0.0f, 0.005f, 0.015f, 0.025f, 0.035f, 0.05f});
                     },
                     1, 1, 2});
    cases.push_back({"event_looks_haybittle", five_event_looks, 3, 1, 2});
    // No one-sided case with the larger group treated: at the few events of
    // the early looks the logrank then rejects upwards more often than its
    // normal approximation says (the logrank at nine looks with Siegmund's
    // boundary, 200 subjects at 2:1: 0.067 for a one-sided 0.05, 0.031 at
    // 1:2), as rpact's own simulations of such designs show too; the
    // comparison with rpact (allocation_accrual_reference_test.cpp) holds
    // the run to that.
    return cases;
}

// The power the report gives for each statistic, in order.
std::vector<double> reported_powers(const SimulationReport& report)
{
    std::vector<double> powers;
    for (const std::string& line : testing::written_lines(report)) {
        const auto at = line.find("power =");
        if (at != std::string::npos) powers.push_back(std::stod(line.substr(at + 7)));
    }
    return powers;
}

class NullHypothesis : public ::testing::TestWithParam<NullCase> {};

TEST_P(NullHypothesis, RejectsAtMostAlphaPlusThreeStandardErrors)
{
    const NullCase& c = GetParam();
    TrialDesign d = null_design();
    c.times(d);
    if (c.options != nullptr) c.options(d);
    d.boundary_method = c.method;
    d.use_function = c.use_function;
    d.num_sides = c.sides;
    d.boundary_b = 3.0f;

    auto report = testing::blank_report();
    SubtractiveGenerator generator;
    CollectedDiagnostics diagnostics;
    RunServices services{diagnostics, {}, {}};
    run_reported_simulation(d, *report, generator, services);

    const std::vector<double> powers = reported_powers(*report);
    ASSERT_EQ(powers.size(), 4u) << "the run was not simulated";
    const double alpha = 0.05;
    const double limit = alpha + 3.0 * std::sqrt(alpha * (1.0 - alpha) / replicates);
    for (std::size_t i = 0; i < powers.size(); ++i)
        EXPECT_LE(powers[i], limit) << "statistic " << i + 1 << " (rho " << d.rho[i + 1] << ", tau " << d.tau[i + 1]
                                    << ")";
}

INSTANTIATE_TEST_SUITE_P(Designs, NullHypothesis, ::testing::ValuesIn(null_cases()),
                         [](const ::testing::TestParamInfo<NullCase>& param_info) { return param_info.param.name; });

} // namespace
} // namespace trialsim
