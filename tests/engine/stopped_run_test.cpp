// A run stopped early: it finishes the replicates under way, reports those as
// a run of that many replicates would, after one line saying it was stopped,
// gives the same results for the results files, and leaves the design and
// the generator as that run would. On every
// computation: the reference loop and the fast one on 1, 2 and 4 threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/run_services.h"
#include "numerics/subtractive_generator.h"
#include "report/diagnostics.h"
#include "report/report_test_support.h"
#include "report/reported_run.h"
#include "report/simulation_report.h"

namespace trialsim {
namespace {

using Lines = std::vector<std::string>;

struct Outcome {
    Lines report;
    SimulationResults results;          // what the results files are written from
    std::vector<std::uint32_t> storage; // the design's working storage, as bits
    SubtractiveGenerator generator;
};

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

std::vector<std::uint32_t> working_storage(const TrialDesign& d)
{
    std::vector<std::uint32_t> out{static_cast<std::uint32_t>(d.seed), bits(d.boundary_b)};
    for (const auto* array : {&d.cumulative_error, &d.upper_boundary})
        for (const float v : *array) out.push_back(bits(v));
    for (const auto* array : {&d.variance_min, &d.variance_max})
        for (const float v : *array) out.push_back(bits(v));
    return out;
}

// One run on a fresh generator; `stop` is asked with the replicates reported done so far.
Outcome run(TrialDesign design, const RunOptions& options, const std::function<bool(int done)>& stop)
{
    auto report = testing::blank_report();
    SubtractiveGenerator generator;
    NullDiagnostics diagnostics;
    int done = 0;
    RunServices services{
        diagnostics, {}, [&done](int replicates, int) { done = replicates; }, options, [&] { return stop(done); }};
    SimulationResults results = run_reported_simulation(design, *report, generator, services);
    return {testing::written_lines(*report), std::move(results), working_storage(design), generator};
}

bool never(int) { return false; }

TrialDesign small_design(int method)
{
    TrialDesign d = testing::confirmed_default_design();
    d.accrual_rate = 40.0f;
    d.num_simulations = 30;
    if (method == 1) {
        d.boundary_method = 1;
        d.num_analyses = 4;
        testing::set_values(d.analysis_times, 1, {1.5f, 2.5f, 3.5f, 5.0f});
        testing::set_values(d.cumulative_error, 0, {0.0f, 0.005f, 0.015f, 0.03f, 0.05f});
    }
    return d;
}

// The replicates the stopped line names; -1 when there is no such line.
int stopped_after(const Lines& report, int requested)
{
    const std::string prefix = "The run was stopped after ";
    const std::string suffix = " of " + std::to_string(requested) + " simulations.";
    for (const std::string& line : report)
        if (line.starts_with(prefix) && line.ends_with(suffix)) return std::stoi(line.substr(prefix.size()));
    return -1;
}

struct Computation {
    const char* name;
    RunOptions options;
};

const Computation computations[] = {
    {"reference", {true, 1}},
    {"fast_1_thread", {false, 1}},
    {"fast_2_threads", {false, 2}},
    {"fast_4_threads", {false, 4}},
};

class StoppedRun : public ::testing::TestWithParam<std::tuple<Computation, int>> {};

// Stopped once 7 replicates are reported done: the reference loop and the
// fast one on one thread stop right there; on more threads the trials
// already drawn are finished too.
TEST_P(StoppedRun, ReportsTheReplicatesDoneAsARunOfThatMany)
{
    const auto& [computation, method] = GetParam();
    const TrialDesign design = small_design(method);
    const Outcome stopped = run(design, computation.options, [](int done) { return done >= 7; });

    const int done = stopped_after(stopped.report, 30);
    ASSERT_GE(done, 7) << "no stopped line, or one too early";
    ASSERT_LT(done, 30);
    if (computation.options.reference || computation.options.threads == 1) {
        EXPECT_EQ(done, 7);
    }

    TrialDesign shorter = design;
    shorter.num_simulations = done;
    const Outcome complete = run(shorter, {true, 1}, never);
    Lines report = stopped.report;
    const auto line = std::ranges::find_if(report, [](const std::string& l) { return l.starts_with("The run was"); });
    ASSERT_NE(line, report.end());
    ASSERT_NE(std::next(line), report.end());
    EXPECT_TRUE(std::next(line)->starts_with("The number of simulations =")) << "not before the results";
    report.erase(line);
    EXPECT_EQ(report, complete.report);
    EXPECT_EQ(stopped.results.design.num_simulations, done) << "the results files count the replicates done";
    EXPECT_EQ(stopped.results.tally, complete.results.tally);
    EXPECT_EQ(stopped.storage, complete.storage);
    EXPECT_EQ(stopped.generator, complete.generator);
}

// Asked to stop from the very start, a run still finishes one replicate.
TEST_P(StoppedRun, StopAskedFromTheStartStillGivesOneReplicate)
{
    const auto& [computation, method] = GetParam();
    const Outcome stopped = run(small_design(method), computation.options, [](int) { return true; });
    const int done = stopped_after(stopped.report, 30);
    ASSERT_GE(done, 1);
    if (computation.options.reference || computation.options.threads == 1) {
        EXPECT_EQ(done, 1);
    }
    TrialDesign shorter = small_design(method);
    shorter.num_simulations = done;
    EXPECT_EQ(stopped.generator, run(shorter, {true, 1}, never).generator);
}

// A run that is not stopped has no such line.
TEST_P(StoppedRun, RunNotStoppedHasNoStoppedLine)
{
    const auto& [computation, method] = GetParam();
    const Outcome whole = run(small_design(method), computation.options, never);
    EXPECT_EQ(stopped_after(whole.report, 30), -1);
}

INSTANTIATE_TEST_SUITE_P(Computations, StoppedRun,
                         ::testing::Combine(::testing::ValuesIn(computations), ::testing::Values(1, 2)),
                         [](const auto& param_info) {
                             return std::string(std::get<0>(param_info.param).name) + "_method_" +
                                    std::to_string(std::get<1>(param_info.param));
                         });

} // namespace
} // namespace trialsim
