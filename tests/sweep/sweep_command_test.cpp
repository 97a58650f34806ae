/*
 * Tests of the `sweep` subcommand, run through `batch` inside the fixture's own directory, with
 * designs built from the `default` output or from `default_design_with`. The accepting tests run
 * `sweep` over `--vary` grids and then compare each point's JSON results, as text, with a `run` of
 * the matching design file. The refusing tests check for exit_bad_input, an exact stderr line, and
 * that no output file or directory was written. `ordered_json` is used so that re-dumping a point
 * keeps the key order of the file it is compared with.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "batch/batch_fixture.h"
#include "batch/command.h"

namespace trialsim::batch {
namespace {

using testing_support::batch;
using testing_support::Outcome;
using Json = nlohmann::ordered_json;

// Adds nothing to the fixture; the tests use its directory, write_file, read_file and
// default_design_with helpers.
class SweepCommand : public testing_support::DesignFileFixture {};

// The points share the design's seed: each point's results are those of
// `run` of its design file, for any number of threads, and on the default
// design power grows with accrual.
TEST_F(SweepCommand, PointsAreTheRunsOfTheirDesignFiles)
{
    // The `default` subcommand prints a whole design file, so this design is the unmodified
    // default, whose accrual_rate is 300.
    const std::string design = write_file("d.toml", batch({"default"}).out);
    const std::string json = (directory() / "s.json").string();
    // Each pass overwrites s.json and r.json, so the same checks must hold whether the points run
    // on one thread or three.
    for (const char* threads : {"1", "3"}) {
        const Outcome outcome =
            batch({"sweep", design, "--vary", "accrual_rate=200:400:50", "--json", json, "--threads", threads});
        ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
        const Json sweep = Json::parse(read_file(json));
        EXPECT_EQ(sweep["format"], "trialsim-sweep");
        EXPECT_EQ(sweep["varied"], Json::array({"accrual_rate"}));
        ASSERT_EQ(sweep["points"].size(), 5u);
        // 200:400:50 expands to 200, 250, 300, 350, 400; index 2 is 300, the design's own value,
        // so this point must match a plain `run` of the file.
        const Json& at_300 = sweep["points"][2];
        EXPECT_EQ(at_300["values"]["accrual_rate"], "300");

        const Outcome run = batch({"run", design, "--json", (directory() / "r.json").string()});
        ASSERT_EQ(run.status, exit_ok) << run.err;
        // The point's results are dumped with two-space indent plus a newline and must equal the
        // run's file byte for byte, so any difference in values, formatting or key order fails.
        EXPECT_EQ(at_300["results"].dump(2) + "\n", read_file((directory() / "r.json").string())) << threads;
        // A sanity check across the grid: the point at 400 must have a higher power for the first
        // statistic than the point at 200.
        EXPECT_GT(sweep["points"][4]["results"]["statistics"][0]["power"].get<double>(),
                  sweep["points"][0]["results"]["statistics"][0]["power"].get<double>());
    }
}

// A ratio of 1:1 draws the trials of equal groups without a ratio; 2:1 is the
// run of a design file that says so, its ratio in the results' design block.
TEST_F(SweepCommand, AllocationRatiosAreSweptAsTheirDesignFilesRun)
{
    // Kept as text so that a design_options section can be appended below to make the 2:1 file.
    const std::string plain = batch({"default"}).out;
    const std::string design = write_file("d.toml", plain);
    const std::string json = (directory() / "s.json").string();
    const std::string csv = (directory() / "s.csv").string();
    const Outcome outcome =
        batch({"sweep", design, "--vary", "allocation_ratio=1:1|2:1", "--json", json, "--csv", csv});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    const Json sweep = Json::parse(read_file(json));
    ASSERT_EQ(sweep["points"].size(), 2u);

    const std::string result = (directory() / "r.json").string();
    ASSERT_EQ(batch({"run", design, "--json", result}).status, exit_ok);
    const Json equal_groups = Json::parse(read_file(result));
    // The plain run has no design_options block, yet the sweep's 1:1 point records
    // allocation_ratio 1:1 and still matches its statistics, so equal groups are drawn alike
    // either way.
    EXPECT_FALSE(equal_groups["design"].contains("design_options"));
    EXPECT_EQ(sweep["points"][0]["results"]["statistics"], equal_groups["statistics"]);
    EXPECT_EQ(sweep["points"][0]["results"]["design"]["design_options"]["allocation_ratio"], "1:1");

    const std::string two_to_one =
        write_file("two_to_one.toml", plain + "\n[design_options]\nallocation_ratio = '2:1'\n");
    ASSERT_EQ(batch({"run", two_to_one, "--json", result}).status, exit_ok);
    // The 2:1 point is compared whole, design block included, with the run of a file that states
    // the ratio itself.
    EXPECT_EQ(sweep["points"][1]["results"].dump(2) + "\n", read_file(result));
    EXPECT_NE(sweep["points"][1]["results"]["statistics"], equal_groups["statistics"]);

    const std::string table = read_file(csv);
    EXPECT_EQ(table.substr(0, table.find(',')), "allocation_ratio");
    // CSV rows start with the varied value followed by statistic, rho and tau, so this finds the
    // 2:1 row for statistic 1 with rho and tau at 0.
    EXPECT_NE(table.find("\n2:1,1,0,0,"), std::string::npos) << table;
}

// Designs written by --emit-designs must run to exactly the results that a sweep over the same
// grid puts in its JSON.
TEST_F(SweepCommand, EmittedDesignsRunToTheSweepsResults)
{
    // 30 simulations per point keep the four points quick.
    const std::string design = default_design_with("num_simulations = '100'", "num_simulations = '30'");
    const std::string emitted = (directory() / "points").string();
    // Each --vary names two values, so the grid has 2 × 2 = 4 points; stdout lists each written
    // file with its values.
    const Outcome emit = batch({"sweep", design, "--vary", "alt_survival=0.9, 0.75, 0|0.9, 0.7, 0", "--vary",
                                "seed=5|60", "--emit-designs", emitted});
    ASSERT_EQ(emit.status, exit_ok) << emit.err;
    EXPECT_EQ(emit.out.substr(0, emit.out.find('\n')), "point-00001.toml alt_survival=0.9, 0.75, 0, seed=5");
    const std::string json = (directory() / "s.json").string();
    const std::string csv = (directory() / "s.csv").string();
    // The same grid, run on two threads, must still match the single-file runs.
    ASSERT_EQ(batch({"sweep", design, "--vary", "alt_survival=0.9, 0.75, 0|0.9, 0.7, 0", "--vary", "seed=5|60",
                     "--json", json, "--csv", csv, "--threads", "2"})
                  .status,
              exit_ok);
    const Json sweep = Json::parse(read_file(json));
    ASSERT_EQ(sweep["points"].size(), 4u);
    for (int p = 1; p <= 4; ++p) {
        // File names are padded to five digits; building them as "point-0000" plus one digit holds
        // only for points 1 to 9.
        const std::string point = emitted + "/point-0000" + std::to_string(p) + ".toml";
        const std::string result = (directory() / "r.json").string();
        ASSERT_EQ(batch({"run", point, "--json", result}).status, exit_ok);
        // Points in the JSON count from 0, files from 1.
        EXPECT_EQ(sweep["points"][static_cast<std::size_t>(p - 1)]["results"].dump(2) + "\n", read_file(result));
    }
    const std::string table = read_file(csv);
    // The varied keys come first, in the order of their --vary options, followed by the result
    // columns.
    EXPECT_EQ(table.substr(0, table.find('\n')),
              "alt_survival,seed,statistic,rho,tau,power,power_se,average_stopping_time,expected_subjects_at_stop,"
              "expected_events_at_stop,sample_size");
    // The alt_survival value holds commas, so it is quoted in the CSV; this row must come first,
    // right after the header.
    EXPECT_EQ(table.find("\"0.9, 0.75, 0\",5,1,0,0,"), table.find('\n') + 1);
    // One header line plus two rows for each of the four points.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1 + 4 * 2);
}

// A grid with refused points is listed whole and nothing is simulated or written.
TEST_F(SweepCommand, RefusedPointsAreListedAndNothingRuns)
{
    const std::string design = write_file("d.toml", batch({"default"}).out);
    const std::string json = (directory() / "s.json").string();
    // 3 × 2 = 6 points. Every point with num_simulations=x is refused, and so are 35000 and 40000
    // because the default accrual period of 3 gives 105000 and 120000 subjects. Only (30000, 10)
    // passes. Point 2 pairs 30000 with x, so the last --vary changes fastest.
    const Outcome outcome = batch(
        {"sweep", design, "--vary", "accrual_rate=30000:40000:5000", "--vary", "num_simulations=10|x", "--json", json});
    EXPECT_EQ(outcome.status, exit_bad_input);
    // The whole refusal goes to stderr; stdout stays empty.
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("5 of 6 points are refused; nothing is simulated:\n"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("point 2 (accrual_rate=30000, num_simulations=x): [interim_analysis] num_simulations"),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("point 3 (accrual_rate=35000, num_simulations=10): [interim_analysis] accrual_rate: "
                               "the sample size (accrual period times accrual rate) is above 100000\n"),
              std::string::npos)
        << outcome.err;
    // The grid is checked whole before anything runs, so no JSON file appears, not even a partial
    // one.
    EXPECT_FALSE(std::filesystem::exists(json));
}

// Keys that a design option replaces are not read while it is in use: a
// sweep over them would simulate one design again and again.
TEST_F(SweepCommand, KeysReplacedByADesignOptionAreRefused)
{
    const std::string defaults = batch({"default"}).out;
    const std::string events = write_file(
        "events.toml", defaults + "\n[design_options]\nanalysis_events = '20, 40, 60, 80, 100, 120, 140, 160, 180'\n");
    const std::string pieces = write_file(
        "pieces.toml", defaults + "\n[design_options]\naccrual_lengths = '0.5, 2.5'\naccrual_rates = '50, 300'\n");
    // Each case gives the design file, the --vary text and the exact stderr expected.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {events, "analysis_times=1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5|1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 6",
         "trialsim-batch sweep: --vary analysis_times is not read by the design of any point: the analyses are at "
         "numbers of events (analysis_events) instead; every point would be the same design\n"},
        {pieces, "accrual_rate=300|400",
         "trialsim-batch sweep: --vary accrual_rate is not read by the design of any point: the design accrues in "
         "pieces (accrual_lengths, accrual_rates) instead; every point would be the same design\n"},
        {pieces, "accrual_period=3|4",
         "trialsim-batch sweep: --vary accrual_period is not read by the design of any point: the design accrues in "
         "pieces (accrual_lengths, accrual_rates) instead; every point would be the same design\n"},
    };
    for (const auto& [design, variation, line] : cases) {
        const Outcome outcome =
            batch({"sweep", design, "--vary", variation, "--emit-designs", (directory() / "points").string()});
        EXPECT_EQ(outcome.status, exit_bad_input) << variation;
        EXPECT_EQ(outcome.err, line);
        // Every case uses the same points directory, so its absence after each refusal shows that
        // nothing was emitted by any case.
        EXPECT_FALSE(std::filesystem::exists(directory() / "points"));
    }
    // Without the option the same keys are swept as always.
    const std::string plain = write_file("plain.toml", defaults);
    // With no design_options the plain design reads accrual_rate, so the same variation is
    // accepted.
    EXPECT_EQ(
        batch({"sweep", plain, "--vary", "accrual_rate=200|250", "--emit-designs", (directory() / "plain").string()})
            .status,
        exit_ok);
}

// A sweep whose points would be one design simulated again and again is
// refused, naming the key and why.
TEST_F(SweepCommand, PointlessSweepsAreRefused)
{
    const std::string design = write_file("d.toml", batch({"default"}).out);
    // The default design uses method 2, so neither haybittle_b nor error_spending is read by any
    // point. In the seed cases the reported pair is named by value and by point number; seed 100
    // is not part of the clash.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"haybittle_b=2|3"},
         "trialsim-batch sweep: --vary haybittle_b is not read by the design of any point: only method 3 "
         "(Haybittle type) reads it; every point would be the same design\n"},
        {{"error_spending=0.01, 0.04|0.02, 0.03"},
         "trialsim-batch sweep: --vary error_spending is not read by the design of any point: only method 1 "
         "(Slud and Wei) reads it; every point would be the same design\n"},
        {{"seed=100|1|5"},
         "trialsim-batch sweep: --vary seed=1 (point 2) and seed=5 (point 3) draw the same random numbers: "
         "the "
         "generator takes a seed in single precision, so seeds less than about 16 apart may share one "
         "stream; "
         "choose seeds further apart\n"},
        {{"seed=-30|30"},
         "trialsim-batch sweep: --vary seed=-30 (point 1) and seed=30 (point 2) draw the same random "
         "numbers: "
         "the generator takes a seed in single precision, so seeds less than about 16 apart may share one "
         "stream; choose seeds further apart\n"},
    };
    for (const auto& [variations, line] : cases) {
        std::vector<std::string> args{"sweep", design};
        for (const std::string& variation : variations) {
            args.push_back("--vary");
            args.push_back(variation);
        }
        args.push_back("--emit-designs");
        args.push_back((directory() / "points").string());
        // Each case gets a fresh argument list, with --emit-designs added last.
        const Outcome outcome = batch(args);
        EXPECT_EQ(outcome.status, exit_bad_input) << line;
        EXPECT_EQ(outcome.err, line);
        EXPECT_FALSE(std::filesystem::exists(directory() / "points"));
    }
    // Read by some point, the key may be varied; so may seeds a stream apart.
    EXPECT_EQ(batch({"sweep", design, "--vary", "method=2|3", "--vary", "haybittle_b=2|3", "--emit-designs",
                     (directory() / "mixed").string()})
                  .status,
              exit_ok);
    // Seeds 1 and 9 are only 8 apart yet accepted, so the check does not refuse every pair less
    // than 16 apart.
    EXPECT_EQ(
        batch({"sweep", design, "--vary", "seed=1|9|24", "--emit-designs", (directory() / "seeds").string()}).status,
        exit_ok);
}

// A type1_error of 0 runs as 0.05: the files say 0.05, in the point's values
// and in its results' design.
TEST_F(SweepCommand, ValuesAreLabelledWithWhatRan)
{
    // Ten simulations suffice here; only the labels are checked.
    const std::string design = default_design_with("num_simulations = '100'", "num_simulations = '10'");
    const std::string json = (directory() / "s.json").string();
    const Outcome outcome = batch({"sweep", design, "--vary", "type1_error=0|0.025", "--json", json});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    const Json sweep = Json::parse(read_file(json));
    // Zero was typed, but the point's values record the 0.05 that ran, matching its results'
    // design.
    EXPECT_EQ(sweep["points"][0]["values"]["type1_error"], "0.05");
    EXPECT_EQ(sweep["points"][0]["results"]["design"]["interim_analysis"]["type1_error"], "0.05");
    EXPECT_EQ(sweep["points"][1]["values"]["type1_error"], "0.025");
}

// --emit-designs and --slurm write only new files, and exit 2 for a name
// that is no directory; nothing of the user's is overwritten.
TEST_F(SweepCommand, PointFilesNeverOverwriteAFile)
{
    // Three directories are prepared: one holding a point file the sweep would write, one holding
    // an unrelated file, and one holding a point numbered beyond this sweep.
    const std::string design = write_file("d.toml", batch({"default"}).out);
    for (const char* folder : {"mine", "job", "stale"}) std::filesystem::create_directories(directory() / folder);
    write_file("mine/point-00002.toml", "the user's own\n");
    write_file("job/README", "the user's own\n");
    write_file("stale/point-00007.toml", "an older sweep's point\n");
    const std::string file = write_file("a-file", "the user's own\n");
    // The messages are given without the command prefix and the trailing newline, which are added
    // when they are compared.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--emit-designs", (directory() / "mine").string()},
         "--emit-designs " + (directory() / "mine").string() +
             ": holds point-00002.toml already; nothing is written (give a new directory)"},
        {{"--slurm", (directory() / "job").string()},
         "--slurm " + (directory() / "job").string() +
             ": holds README already; nothing is written (give a new "
             "directory)"},
        {{"--slurm", (directory() / "stale").string()},
         "--slurm " + (directory() / "stale").string() +
             ": holds the points or results of a job already; give a "
             "new directory"},
        {{"--emit-designs", file}, "--emit-designs " + file + ": is not a directory"},
        {{"--slurm", ""}, "--slurm : the empty name is not a directory"},
    };
    for (const auto& [options, line] : cases) {
        // 200:300:50 gives three points, so point-00007 is not one this sweep would write; --slurm
        // still refuses the stale directory for holding a job's files.
        std::vector<std::string> args{"sweep", design, "--vary", "accrual_rate=200:300:50"};
        args.insert(args.end(), options.begin(), options.end());
        const Outcome outcome = batch(args);
        EXPECT_EQ(outcome.status, exit_bad_input) << line;
        EXPECT_EQ(outcome.err, "trialsim-batch sweep: " + line + "\n");
    }
    // After every refusal the user's files are unchanged, and no first point or sbatch script was
    // left behind.
    EXPECT_EQ(read_file((directory() / "mine/point-00002.toml").string()), "the user's own\n");
    EXPECT_FALSE(std::filesystem::exists(directory() / "mine/point-00001.toml"));
    EXPECT_EQ(read_file((directory() / "job/README").string()), "the user's own\n");
    EXPECT_FALSE(std::filesystem::exists(directory() / "job/sweep.sbatch"));
    EXPECT_EQ(read_file(file), "the user's own\n");
}

// Argument errors are found before the design path is opened, so each error is one line that never
// names the file.
TEST_F(SweepCommand, BadVariationsAndOptionsAreRefusedBeforeTheDesignIsRead)
{
    // This file is never created, so any attempt to read it would give an error naming it.
    const std::string missing = (directory() / "missing.toml").string();
    // The cases are a zero step, --slurm with --emit-designs, --slurm with --json, and
    // --slurm-max-running without --slurm.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"sweep", missing, "--vary", "accrual_rate=1:2:0"},
             {"sweep", missing, "--vary", "accrual_rate=1:2:1", "--slurm", "j", "--emit-designs", "e"},
             {"sweep", missing, "--vary", "accrual_rate=1:2:1", "--slurm", "j", "--json", "s.json"},
             {"sweep", missing, "--vary", "accrual_rate=1:2:1", "--slurm-max-running", "2"},
         }) {
        const Outcome outcome = batch(args);
        EXPECT_EQ(outcome.status, exit_bad_input);
        // Exactly one newline means a single-line message.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_EQ(outcome.err.find(missing), std::string::npos) << outcome.err;
    }
}

} // namespace
} // namespace trialsim::batch
