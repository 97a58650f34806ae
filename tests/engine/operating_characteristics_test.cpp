#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "boundaries/boundary_update.h"
#include "design/trial_design.h"
#include "engine/analysis_set.h"
#include "engine/asymptotic_variance.h"
#include "engine/boundary_preparation.h"
#include "engine/logrank_statistics.h"
#include "engine/operating_characteristics.h"
#include "engine/replicate.h"
#include "engine/run_services.h"
#include "engine/trial_generator.h"
#include "engine/trial_sample.h"
#include "numerics/subtractive_generator.h"
#include "report/diagnostics.h"
#include "report/report_test_support.h"
#include "report/reported_run.h"
#include "report/run_report.h"
#include "report/simulation_report.h"
#include "scenarios/scenarios.h"

namespace trialsim {
namespace {

using testing::blank_report;
using testing::set_values;
using testing::written_lines;

// ---------------------------------------------------------------------------
// The counts of a run against a count of the same replicates made here, in
// the plainest way: the replicate loop written out analysis by analysis from
// the run's building blocks, with its own stopping rules and its own tallies.
// Every sum is added in replicate order, as the run adds it, so the two must
// agree to the last bit.

struct HandCount {
    OperatingCharacteristics tally;
    std::array<int, max_statistics + 1> rejections{};
};

struct Loop {
    TrialSample sample{largest_sample_size};
    AnalysisSet set{largest_sample_size};
    LogrankResult statistics;
    BoundaryTables tables;
};

void stop(StatisticTally& statistic, const AnalysisSet& set, const LogrankResult& statistics, float t)
{
    statistic.subjects_at_stop += set.count;
    statistic.events_at_stop += statistics.event_count;
    statistic.stop_time_sum += static_cast<double>(t);
}

HandCount count_by_hand(TrialDesign design)
{
    const int method = design.boundary_method;
    const int K = design.num_analyses;
    const int L = design.num_statistics;
    const TrialModel model(design);
    auto report = blank_report();
    SubtractiveGenerator generator;
    int seed_copy = design.seed;
    uniform_random(generator, seed_copy);
    RunReport account(*report);
    prepare_boundaries(design, method, K, design.analysis_times,
                       {model.baseline, model.treatment_censoring, model.control_censoring}, account);
    const int n = static_cast<int>(design.accrual_rate * design.accrual_period);
    auto loop = std::make_unique<Loop>();
    if (method == method_user)
        for (int i = 1; i <= L; ++i)
            for (int k = 1; k <= K; ++k) loop->tables.boundary_history[i][k] = design.upper_boundary[k];
    const BoundaryRule rule = make_boundary_rule(design, method, K);
    NullDiagnostics diagnostics;

    HandCount count;
    for (int r = 1; r <= design.num_simulations; ++r) {
        generate_trial(n, loop->sample, design.seed, generator, model, diagnostics);
        std::array<bool, max_statistics + 1> stopped{};
        for (int k = 1; k <= K; ++k) {
            bool all = true;
            for (int i = 1; i <= L; ++i) all = all && stopped[i];
            if (all) break;
            const float t = design.analysis_times[k];
            for (int i = 1; i <= L; ++i)
                if (!stopped[i]) ++count.tally.statistics[i].analyses[k].running;
            build_analysis_set(loop->sample, n, t, loop->set);
            if (loop->set.count == 0) continue;
            sort_analysis_set(loop->set);
            weighted_logrank_statistics(loop->set, L, design.rho, design.tau, loop->statistics);
            if (method != method_user) {
                for (int i = 1; i <= L; ++i)
                    loop->tables.observed_variances[i][k] = loop->statistics.statistic_variances[i];
                update_boundaries(k, rule, loop->tables, design.cumulative_error, design.upper_boundary, diagnostics);
            }
            for (int i = 1; i <= L; ++i) {
                if (stopped[i]) continue;
                StatisticTally& statistic = count.tally.statistics[i];
                AnalysisTally& a = statistic.analyses[k];
                const float z = loop->statistics.z_values[i];
                const float b = loop->tables.boundary_history[i][k];
                ++a.evaluated;
                a.boundary_sum += static_cast<double>(b);
                a.information_sum += static_cast<double>(loop->statistics.statistic_variances[i]);
                a.events_sum += loop->statistics.event_count;
                a.subjects_sum += loop->set.count;
                if (z >= b) {
                    ++a.rejected_upper;
                    ++count.rejections[i];
                } else if (design.num_sides == 2 && z <= -b) {
                    ++a.rejected_lower;
                    ++count.rejections[i];
                } else if (k < K && design.futility_flag > 1.5f && z <= design.futility_boundary[k]) {
                    ++a.stopped_futility;
                } else if (k < K) {
                    continue;
                }
                stopped[i] = true;
                stop(statistic, loop->set, loop->statistics, t);
            }
        }
    }
    return count;
}

// A scenario (scenarios/scenarios.h) run with a number of replicates.
// Designs beyond what a design file can say take the scenario nearest them
// and change it in code.
struct CountCase {
    const char* name;
    const char* scenario;
    int replicates;
    // What the case is there for; the test checks that it happens.
    bool lower_rejections = false;
    bool futility_stops = false;
    bool empty_sets = false;
    void (*beyond_file)(TrialDesign&) = nullptr;
};

TrialDesign case_design(const CountCase& c)
{
    TrialDesign d = testing::load_scenario(c.scenario, c.replicates);
    if (c.beyond_file != nullptr) c.beyond_file(d);
    return d;
}

// The sample design, and the same made small: 120 subjects and 40
// replicates. Its treatment group does better early and worse later, so a
// two-sided test rejects in both directions.
const CountCase count_cases[] = {
    {"default_design", "default_design", 100, true},
    {"siegmund_small", "siegmund_small", 40, true},
    {"error_spending", "error_spending", 40, true},
    {"obrien_fleming_five_statistics", "obrien_fleming_five_statistics", 40, true},
    {"pocock_one_sided", "pocock_one_sided", 40},
    {"linear_with_futility", "linear", 40, false, true, false,
     [](TrialDesign& d) {
         // The dialogs offer a futility boundary only with boundaries of the user's.
         d.futility_flag = 2.0f;
         set_values(d.futility_boundary, 1, {-1.0f, -0.5f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f});
     }},
    {"haybittle", "haybittle", 40, true},
    // Low boundaries and a futility boundary below them, two-sided (a futility
    // boundary makes the dialogs' test one-sided): every kind of stop happens.
    {"user_boundaries_two_sided_with_futility", "user_boundaries_low_with_futility", 40, true, true, false,
     [](TrialDesign& d) { d.num_sides = 2; }},
    {"user_boundaries_one_sided_with_futility", "user_boundaries_one_sided_with_futility", 40, false, true},
    {"single_analysis", "single_analysis", 40, true},
    {"first_analyses_before_any_entry", "first_analyses_before_any_entry", 40, true, false, true},
};

// "power =0.7500" of statistic i (1-based) in the report.
std::string printed_power(const SimulationReport& report, int statistic)
{
    int seen = 0;
    for (const std::string& line : written_lines(report)) {
        const auto at = line.find(" power =");
        if (at != std::string::npos && ++seen == statistic) return line.substr(at + 8, 6);
    }
    return "not found";
}

class OperatingCharacteristicsCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(OperatingCharacteristicsCount, AgreesWithAStraightforwardCountAndGivesTheReportsPower)
{
    const TrialDesign design = case_design(GetParam());
    const HandCount expected = count_by_hand(design);

    TrialDesign run_design = design;
    auto report = blank_report();
    SubtractiveGenerator generator;
    NullDiagnostics diagnostics;
    RunServices services{diagnostics, {}, {}};
    const SimulationResults results = run_reported_simulation(run_design, *report, generator, services);
    ASSERT_TRUE(results.simulated);

    bool lower = false;
    bool futility = false;
    bool empty = false;
    for (int i = 1; i <= design.num_statistics; ++i) {
        const StatisticTally& got = results.tally.statistics[i];
        const StatisticTally& want = expected.tally.statistics[i];
        int rejections = 0;
        for (int k = 1; k <= design.num_analyses; ++k) {
            const AnalysisTally& g = got.analyses[k];
            const AnalysisTally& w = want.analyses[k];
            SCOPED_TRACE("statistic " + std::to_string(i) + ", analysis " + std::to_string(k));
            EXPECT_EQ(g.running, w.running);
            EXPECT_EQ(g.evaluated, w.evaluated);
            EXPECT_EQ(g.rejected_upper, w.rejected_upper);
            EXPECT_EQ(g.rejected_lower, w.rejected_lower);
            EXPECT_EQ(g.stopped_futility, w.stopped_futility);
            EXPECT_EQ(g.boundary_sum, w.boundary_sum);
            EXPECT_EQ(g.information_sum, w.information_sum);
            EXPECT_EQ(g.events_sum, w.events_sum);
            EXPECT_EQ(g.subjects_sum, w.subjects_sum);
            rejections += g.rejected_upper + g.rejected_lower;
            lower = lower || g.rejected_lower > 0;
            futility = futility || g.stopped_futility > 0;
            empty = empty || g.running > g.evaluated;
        }
        EXPECT_EQ(got.analyses[design.num_analyses].stopped_futility, 0) << "no futility stop at the final analysis";
        // Those still running go on to the next analysis: a replicate ends only once every statistic has
        // stopped.
        EXPECT_EQ(got.analyses[1].running, design.num_simulations);
        for (int k = 1; k < design.num_analyses; ++k) {
            const AnalysisTally& a = got.analyses[k];
            EXPECT_EQ(got.analyses[k + 1].running, a.running - a.rejected_upper - a.rejected_lower - a.stopped_futility)
                << "statistic " << i << ", analysis " << k;
        }
        EXPECT_EQ(got.subjects_at_stop, want.subjects_at_stop) << "statistic " << i;
        EXPECT_EQ(got.events_at_stop, want.events_at_stop) << "statistic " << i;
        EXPECT_EQ(got.stop_time_sum, want.stop_time_sum) << "statistic " << i;

        // The rejections add up to the power the report prints.
        EXPECT_EQ(rejections, expected.rejections[i]) << "statistic " << i;
        char power[16];
        std::snprintf(power, sizeof power, "%6.4f", rejections / static_cast<double>(design.num_simulations));
        EXPECT_EQ(printed_power(*report, i), power) << "statistic " << i;
    }
    EXPECT_EQ(lower, GetParam().lower_rejections) << "rejections below -B";
    EXPECT_EQ(futility, GetParam().futility_stops) << "futility stops";
    EXPECT_EQ(empty, GetParam().empty_sets) << "analyses without a subject";
}

INSTANTIATE_TEST_SUITE_P(Designs, OperatingCharacteristicsCount, ::testing::ValuesIn(count_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---------------------------------------------------------------------------
// add_replicate on outcomes made by hand: what each kind of stop adds where.

struct OutcomeBuilder {
    ReplicateOutcome outcome;

    OutcomeBuilder& analysis(int k, int subjects, int events)
    {
        record_analysis(k, subjects, events, outcome);
        return *this;
    }
    OutcomeBuilder& tested(int i, int k, float boundary, float information)
    {
        outcome.boundary[i][k] = boundary;
        outcome.information[i][k] = information;
        return *this;
    }
    OutcomeBuilder& stopped(int i, int k, StopReason reason, float t)
    {
        outcome.stopped[i] = true;
        outcome.stop_time[i] = t;
        outcome.stop_analysis[i] = k;
        outcome.stop_reason[i] = reason;
        return *this;
    }
};

TEST(AddReplicate, CountsRunningUpToTheStopAndEvaluatedOnlyWhereTheSetHadSubjects)
{
    // Three analyses; the first has nobody. Statistic 1 rejects downwards at
    // analysis 2; statistic 2 runs to the end.
    OutcomeBuilder b;
    b.analysis(1, 0, 0).analysis(2, 40, 10).analysis(3, 60, 25);
    b.tested(1, 2, 2.5f, 3.0f).tested(2, 2, 2.6f, 2.0f).tested(2, 3, 2.0f, 5.0f);
    b.stopped(1, 2, StopReason::rejected_lower, 2.0f).stopped(2, 3, StopReason::final_analysis, 3.0f);
    OperatingCharacteristics tally;
    add_replicate(b.outcome, 2, tally);
    add_replicate(b.outcome, 2, tally);

    const StatisticTally& first = tally.statistics[1];
    EXPECT_EQ(first.analyses[1].running, 2);
    EXPECT_EQ(first.analyses[1].evaluated, 0);
    EXPECT_EQ(first.analyses[2].running, 2);
    EXPECT_EQ(first.analyses[2].evaluated, 2);
    EXPECT_EQ(first.analyses[2].rejected_lower, 2);
    EXPECT_EQ(first.analyses[2].rejected_upper, 0);
    EXPECT_EQ(first.analyses[2].boundary_sum, 5.0);
    EXPECT_EQ(first.analyses[2].information_sum, 6.0);
    EXPECT_EQ(first.analyses[2].events_sum, 20);
    EXPECT_EQ(first.analyses[2].subjects_sum, 80);
    EXPECT_EQ(first.analyses[3].running, 0) << "stopped before analysis 3";
    EXPECT_EQ(first.subjects_at_stop, 80);
    EXPECT_EQ(first.events_at_stop, 20);
    EXPECT_EQ(first.stop_time_sum, 4.0);

    const StatisticTally& second = tally.statistics[2];
    EXPECT_EQ(second.analyses[3].running, 2);
    EXPECT_EQ(second.analyses[3].evaluated, 2);
    EXPECT_EQ(second.analyses[3].rejected_upper + second.analyses[3].rejected_lower, 0);
    EXPECT_EQ(second.analyses[3].boundary_sum, 4.0);
    EXPECT_EQ(second.subjects_at_stop, 120);
    EXPECT_EQ(second.events_at_stop, 50);
    EXPECT_EQ(second.stop_time_sum, 6.0);
    EXPECT_TRUE(tally.statistics[3] == StatisticTally{}) << "only the statistics of the run";
}

// A statistic still running after an empty final set (the run adds no
// stopping time for it) was running at every analysis and stopped nowhere.
TEST(AddReplicate, AnEmptyFinalSetLeavesTheStatisticRunningWithoutAStop)
{
    OutcomeBuilder b;
    b.analysis(1, 10, 2).analysis(2, 0, 0);
    b.tested(1, 1, 3.0f, 1.0f);
    OperatingCharacteristics tally;
    add_replicate(b.outcome, 1, tally);
    const StatisticTally& statistic = tally.statistics[1];
    EXPECT_EQ(statistic.analyses[1].running, 1);
    EXPECT_EQ(statistic.analyses[2].running, 1);
    EXPECT_EQ(statistic.analyses[2].evaluated, 0);
    EXPECT_EQ(statistic.subjects_at_stop, 0);
    EXPECT_EQ(statistic.stop_time_sum, 0.0);
}

// A replicate that ends early because every statistic stopped: the later
// analyses count nobody running.
TEST(AddReplicate, AnalysesAfterEveryStatisticStoppedCountNothing)
{
    OutcomeBuilder b;
    b.analysis(1, 10, 2);
    b.tested(1, 1, 1.0f, 1.0f).stopped(1, 1, StopReason::futility, 1.0f);
    OperatingCharacteristics tally;
    add_replicate(b.outcome, 1, tally);
    EXPECT_EQ(tally.statistics[1].analyses[1].stopped_futility, 1);
    EXPECT_EQ(tally.statistics[1].analyses[2].running, 0);
}

} // namespace
} // namespace trialsim
