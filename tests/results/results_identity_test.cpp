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

namespace trialsim {
namespace {

using testing::confirmed_default_design;
using testing::set_values;

struct Files {
    std::string json;
    std::string csv;
    std::string report;
};

Files run_files(TrialDesign design, const RunOptions& options)
{
    load_default_design(design);  // the texts the files carry; the numbers are the case's
    auto report = testing::blank_report();
    SubtractiveGenerator generator;
    NullDiagnostics diagnostics;
    RunServices services{diagnostics, {}, {}, options};
    const RunResults results = summarize_run(run_simulation(design, *report, generator, services));
    std::string text;
    for (const std::string& line : testing::written_lines(*report)) text += line + "\n";
    return {results_json(results), results_csv(results), text};
}

struct IdentityCase {
    const char* name;
    void (*adjust)(TrialDesign&);
};

const IdentityCase identity_cases[] = {
    {"default_design", [](TrialDesign&) {}},
    {"user_boundaries_with_futility",
     [](TrialDesign& d) {
         d.boundary_method = method_user;
         set_values(d.upper_boundary, 1, {2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f});
         d.futility_flag = 2.0f;
         set_values(d.futility_boundary, 1, {-1.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
     }},
    {"first_analyses_before_any_entry",
     [](TrialDesign& d) {
         d.accrual_rate = 10.0f;
         d.num_analyses = 4;
         set_values(d.analysis_times, 1, {0.02f, 0.05f, 2.0f, 4.0f});
     }},
};

class ResultsFilesOfEveryComputation : public ::testing::TestWithParam<IdentityCase> {};

// The straightforward computation and the fast one on 1, 2 and 4 threads
// write the same files, byte for byte, and so does a second run.
TEST_P(ResultsFilesOfEveryComputation, AreTheSameByteForByte)
{
    TrialDesign design = confirmed_default_design();
    design.num_simulations = 60;
    GetParam().adjust(design);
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
