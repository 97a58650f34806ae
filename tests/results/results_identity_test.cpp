#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boundaries/boundary_update.h"
#include "design/default_design.h"
#include "engine/run_services.h"
#include "numerics/subtractive_generator.h"
#include "report/diagnostics.h"
#include "report/report_test_support.h"
#include "report/reported_run.h"
#include "report/simulation_report.h"
#include "results/results_csv.h"
#include "results/results_json.h"
#include "results/run_results.h"
#include "scenarios/scenarios.h"

namespace trialsim {
namespace {

struct Files {
    std::string json;
    std::string csv;
    std::string report;
};

Files run_files(TrialDesign design, const RunOptions& options)
{
    load_default_design(design); // the texts the files carry; the numbers are the case's
    auto report = testing::blank_report();
    SubtractiveGenerator generator;
    NullDiagnostics diagnostics;
    RunServices services{diagnostics, {}, {}, options};
    const RunResults results = summarize_run(run_reported_simulation(design, *report, generator, services));
    std::string text;
    for (const std::string& line : testing::written_lines(*report)) text += line + "\n";
    return {results_json(results), results_csv(results), text};
}

// A scenario (scenarios/scenarios.h), run with 60 replicates. A design
// beyond what a design file can say takes the scenario nearest it and
// changes it in code.
struct IdentityCase {
    const char* name;
    const char* scenario;
    void (*beyond_file)(TrialDesign&) = nullptr;
};

const IdentityCase identity_cases[] = {
    {"default_design", "default_design"},
    {"user_boundaries_with_futility", "user_boundaries_at_two_with_futility",
     [](TrialDesign& d) { d.num_sides = 2; }}, // a futility boundary makes the dialogs' test one-sided
    {"first_analyses_before_any_entry", "first_analyses_before_any_entry"},
};

class ResultsFilesOfEveryComputation : public ::testing::TestWithParam<IdentityCase> {};

// The straightforward computation and the fast one on 1, 2 and 4 threads
// write the same files, byte for byte, and so does a second run.
TEST_P(ResultsFilesOfEveryComputation, AreTheSameByteForByte)
{
    TrialDesign design = testing::load_scenario(GetParam().scenario, 60);
    if (GetParam().beyond_file != nullptr) GetParam().beyond_file(design);
    const Files reference = run_files(design, {true, 1});
    EXPECT_NE(reference.json.find("\"rejected_upper\""), std::string::npos);
    for (const int threads : {1, 2, 4}) {
        const Files fast = run_files(design, {false, threads});
        EXPECT_EQ(fast.json, reference.json) << threads << " threads";
        EXPECT_EQ(fast.csv, reference.csv) << threads << " threads";
        EXPECT_EQ(fast.report, reference.report) << threads << " threads";
    }
    const Files again = run_files(design, {false, 2});
    EXPECT_EQ(again.json, reference.json);
    EXPECT_EQ(again.csv, reference.csv);
}

INSTANTIATE_TEST_SUITE_P(Designs, ResultsFilesOfEveryComputation, ::testing::ValuesIn(identity_cases),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace trialsim
