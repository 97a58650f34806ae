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
//   - A results file given to --stream-from with a seed the dialogs refuse
//     (and no stream_start) started the stream there: NaN draws, the same
//     loop. Its stream is checked as a typed seed is, and a NaN draw ends
//     that loop all the same.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "batch/batch_fixture.h"
#include "batch/tool_process.h"
#include "boundaries/diagnostic.h"
#include "design/trial_design.h"
#include "design_files/design_loading.h"
#include "engine/trial_generator.h"
#include "engine/trial_sample.h"
#include "numerics/subtractive_generator.h"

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

// ---- --stream-from ---------------------------------------------------------------

struct StreamCase {
    const char* name;
    std::string from; // in the results file of the default design's run
    std::string to;
    const char* refusal; // after "trialsim-batch run: --stream-from: <path>: "; nullptr: it runs
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class StreamFromCases : public testing_support::DesignFileFixture, public ::testing::WithParamInterface<StreamCase> {};

// A stream_start of 55 entries after `head`, the rest `entry`.
std::string stream_start(int next, int next_prime, const std::string& head, const std::string& entry)
{
    std::string table = head;
    for (int i = head.empty() ? 0 : 1; i < 55; ++i) table += (table.empty() ? "" : ", ") + entry;
    return "\"stream_start\": {\"next\": " + std::to_string(next) + ", \"next_prime\": " + std::to_string(next_prime) +
           ", \"table\": [" + table + "]},\n  ";
}

// The default design at 20 simulations is run with --json; its results file,
// changed as each case says, is given back to --stream-from of the built
// tool. A file that no run of the design can have written is refused
// (status 2, nothing on standard output) instead of running from a stream
// that is no stream.
TEST_P(StreamFromCases, RefusedUnlessARunOfTheDesignCanHaveWrittenIt)
{
    const StreamCase& c = GetParam();
    const std::string design = default_design_with("num_simulations = '100'", "num_simulations = '20'");
    const std::string results = (directory() / "r.json").string();
    ASSERT_EQ(batch({"run", design, "--json", results, "--threads", "1", "--output", "/dev/null"}).status, exit_ok);
    std::string text = read_file(results);
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    const std::string changed = write_file("changed.json", text);

    const ToolOutcome outcome =
        run_tool({"run", design, "--stream-from", changed, "--threads", "1"}, StandardOutput::pipe);
    if (c.refusal == nullptr) {
        EXPECT_EQ(outcome.status, exit_ok) << outcome.err;
        EXPECT_NE(outcome.out.find("The results of simulation for method: 2"), std::string::npos);
        return;
    }
    EXPECT_EQ(outcome.status, exit_bad_input);
    EXPECT_EQ(outcome.err, "trialsim-batch run: --stream-from: " + changed + ": " + c.refusal + "\n");
    EXPECT_EQ(outcome.out, "");
}

constexpr const char* not_a_state =
    "field 'stream_start' is not a generator's state (next_prime 31 entries after next, an entry other than 0)";

const std::string seed_line = "\"seed\": 666,\n  ";

INSTANTIATE_TEST_SUITE_P(
    Table, StreamFromCases,
    ::testing::Values(
        StreamCase{"SeedOfTwoThousandMillion", seed_line, "\"seed\": 2000000000,\n  ",
                   "its seed 2000000000 is refused (the random number generator cannot start from this seed; every "
                   "seed from -161803392 to 161803392 works)"},
        StreamCase{"LargestSeed", seed_line, "\"seed\": 2147483647,\n  ",
                   "its seed 2147483647 is refused (the random number generator cannot start from this seed; every "
                   "seed from -161803392 to 161803392 works)"},
        StreamCase{"SmallestSeed", seed_line, "\"seed\": -2147483648,\n  ",
                   "its seed -2147483648 is refused (the random number generator cannot start from this seed; every "
                   "seed from -161803392 to 161803392 works)"},
        StreamCase{"AnotherSeedWithoutAStream", seed_line, "\"seed\": 12345,\n  ",
                   "its run started the stream at seed 12345, its design's seed is 666, and it has no stream_start"},
        StreamCase{"AnotherDesign", "\"seed\": \"666\"", "\"seed\": \"12345\"",
                   "it holds the run of another design (seed is \"666\" in the design file, \"12345\" in the results "
                   "file)"},
        StreamCase{"IndicesInOnePlace", seed_line, seed_line + stream_start(5, 5, "", "12345"), not_a_state},
        StreamCase{"TableOfZeros", seed_line, seed_line + stream_start(0, 31, "", "0"), not_a_state},
        StreamCase{"StreamOfARun", seed_line, seed_line + stream_start(24, 55, "1000000000", "12345"), nullptr}),
    [](const auto& test) { return test.param.name; });

// An empty file name is read like any other, and refused, as --json "" is.
TEST_F(StreamFromCases, AnEmptyFileNameIsRefused)
{
    const Outcome outcome = batch({"run", default_design_with("seed = '666'", "seed = '666'"), "--stream-from", ""});
    EXPECT_EQ(outcome.status, exit_bad_input);
    EXPECT_EQ(outcome.err, "trialsim-batch run: --stream-from: : cannot be read (No such file or directory)\n");
    EXPECT_EQ(outcome.out, "");
}

// NaN draws (a generator whose table holds NaN) give NaN event times, which
// compare false with every crossover point: the search for an event time
// beyond the point ends at once instead of drawing for ever.
TEST(NaNDraws, EndTheSearchForAnEventTimeAfterACrossover)
{
    const ScratchDirectory scratch;
    auto design = std::make_unique<TrialDesign>();
    ASSERT_FALSE(load_design_file(scratch.write("d.toml", batch({"default"}).out), *design));
    ASSERT_GT(design->dropin_points, 0) << "the default design crosses over";
    const TrialModel model(*design);
    SubtractiveGenerator generator;
    generator.initialised = true;
    generator.table.fill(std::numeric_limits<float>::quiet_NaN());
    generator.next = 0;
    generator.next_prime = 31;
    auto sample = std::make_unique<TrialSample>();
    NullDiagnostics diagnostics;
    int seed = 1;
    generate_trial(10, *sample, seed, generator, model, diagnostics);
    EXPECT_TRUE(std::isnan(sample->event_times[1]));
}

} // namespace
} // namespace trialsim::batch
