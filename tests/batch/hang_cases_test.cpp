// Designs on which a run looped for ever, or that broke the premise of the
// check that keeps it from doing so, each run here through the batch tool as
// a user would (confirmed by the dialogs, then simulated). CTest bounds the
// time of every test of this executable (TIMEOUT in CMakeLists.txt), so a case
// that hangs again fails instead of stalling the suite.
//
//   - Seeds of magnitude about 1.0E9 and beyond leave the generator's table
//     outside [0, 1.0E9); the draws grow to NaN, and the loop that draws an
//     event time after a crossover never finds one beyond the point.
//   - Curves with increasing or negative survival give event times that do not
//     fall as the draw rises, or NaN, in the same loop. The run's crossover
//     check assumes that they fall; on the default design it refused these
//     curves before the first trial.
//   - An analysis time beyond 262144 years, with a baseline interval reaching
//     that far, stalls the variance integration, whose 0.01-year step no
//     longer advances in single precision.

#include <gtest/gtest.h>

#include <string>

#include "batch/batch_fixture.h"

namespace trialsim::batch {
namespace {

using testing_support::batch;
using testing_support::Outcome;

struct HangCase {
    const char* name;
    testing_support::TextChanges changes; // to the default design's file
    const char* refusal;                  // after "<path>: "; nullptr: the design is simulated
};

class HangCases : public testing_support::DesignFileFixture, public ::testing::WithParamInterface<HangCase> {};

TEST_P(HangCases, EndRefusedAtOkOrSimulated)
{
    const HangCase& c = GetParam();
    const std::string path = default_design_with(c.changes);
    const Outcome outcome = batch({"run", path, "--threads", "1"});
    if (c.refusal == nullptr) {
        EXPECT_EQ(outcome.status, exit_ok) << outcome.err;
        EXPECT_NE(outcome.out.find("The results of simulation for method: 2"), std::string::npos);
        return;
    }
    EXPECT_EQ(outcome.status, exit_bad_input);
    EXPECT_EQ(outcome.err, path + ": " + c.refusal + "\n");
    EXPECT_EQ(outcome.out, "");
}

constexpr const char* seed_refusal = "[interim_analysis] seed: Entries are NOT valid. (the random number "
                                     "generator cannot start from this seed; "
                                     "every seed from -161803392 to 161803392 works)";

const std::string times = "analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5'";
const std::string cutpoints = "baseline_cutpoints = '5, 8'";
const std::string alternative = "alt_survival = '0.9, 0.7, 0'";

INSTANTIATE_TEST_SUITE_P(
    Table, HangCases,
    ::testing::Values(
        HangCase{"SeedOfOneThousandMillion", {{"seed = '666'", "seed = '1000000000'"}}, seed_refusal},
        HangCase{"LargestSeed", {{"seed = '666'", "seed = '2147483647'"}}, seed_refusal},
        HangCase{"SmallestSeed", {{"seed = '666'", "seed = '-2147483648'"}}, seed_refusal},
        HangCase{"LargestSeedThatAlwaysWorks", {{"seed = '666'", "seed = '-161803392'"}}, nullptr},
        HangCase{"IncreasingAlternative",
                 {{alternative, "alt_survival = '0.1, 0.5, 0.9'"}},
                 "[survival_functions] alt_survival: Entries are NOT valid. (survival must not increase)"},
        HangCase{"NegativeAlternative",
                 {{alternative, "alt_survival = '0.9, -0.7, 0'"}},
                 "[survival_functions] alt_survival: Entries are NOT valid. (survival must lie between 0 and 1)"},
        HangCase{"NegativeBaseline",
                 {{"baseline_survival = '0.5, 0'", "baseline_survival = '-0.5, 0'"}},
                 "[survival_functions] baseline_survival: Entries are NOT valid. (survival must lie between "
                 "0 and 1)"},
        HangCase{"AnalysisWhereTheIntegrationStalls",
                 {{times, "analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 300000'"},
                  {cutpoints, "baseline_cutpoints = '5, 500000'"}},
                 "[interim_analysis] analysis_times: Entries are NOT valid. (analysis times must be at most 1000 "
                 "years)"},
        HangCase{"LatestAnalysis",
                 {{times, "analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 1000'"},
                  {cutpoints, "baseline_cutpoints = '5, 500000'"}},
                 nullptr}),
    [](const auto& test) { return test.param.name; });

} // namespace
} // namespace trialsim::batch
