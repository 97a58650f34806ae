// The results files of "run": --json and --csv.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "batch/batch_fixture.h"
#include "files/scratch_directory.h"
#include "files/unprivileged.h"

namespace trialsim::batch {
namespace {

// Same setup as the report tests: a fresh scratch directory holding the default design as d.toml.
class RunResultsFiles : public ::testing::Test {
protected:
    void SetUp() override { design = scratch.write("d.toml", default_design); }

    ScratchDirectory scratch;
    const std::string default_design = testing_support::batch({"default"}).out;
    std::string design;
};

TEST_F(RunResultsFiles, BesideAnUnchangedReport)
{
    const std::string json_path = scratch / "r.json";
    const std::string csv_path = scratch / "r.csv";
    const testing_support::Outcome outcome =
        testing_support::batch({"run", design, "--json", json_path, "--csv", csv_path});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    // Asking for the results files leaves standard output exactly as a run without them prints it.
    EXPECT_EQ(outcome.out, testing_support::batch({"run", design}).out);
    // With the information notes removed, standard error holds only the seed note.
    EXPECT_EQ(testing_support::without_information_notes(outcome.err), testing_support::default_seed_note(design));

    // parse throws on malformed JSON, which fails the test.
    const nlohmann::json document = nlohmann::json::parse(file_text(json_path));
    EXPECT_EQ(document["format"], "trialsim-results");
    EXPECT_EQ(document["num_simulations"], 100);
    EXPECT_EQ(document["sample_size"], 900);
    // The accrual rate is compared as the string "300", not as a number.
    EXPECT_EQ(document["design"]["interim_analysis"]["accrual_rate"], "300");
    // ASSERTs, so that the indexing into the statistics and their analyses below stays in range.
    ASSERT_EQ(document["statistics"].size(), 2u);
    ASSERT_EQ(document["statistics"][0]["analyses"].size(), 9u);
    // The report's "power =0.8500" of the first statistic, from the counts.
    int rejections = 0;
    // Summing upper and lower rejections over all nine analyses gives 85 of the 100 simulations,
    // that is 0.85. This is the power the report prints.
    for (const auto& analysis : document["statistics"][0]["analyses"])
        rejections += analysis["rejected_upper"].get<int>() + analysis["rejected_lower"].get<int>();
    EXPECT_EQ(rejections, 85);
    EXPECT_NE(outcome.out.find("power =0.8500"), std::string::npos);

    const std::string csv = file_text(csv_path);
    // Only the header line, up to the first newline, is compared here.
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "statistic,rho,tau,analysis,time,running,rejected_upper,rejected_lower,stopped_futility,"
              "cumulative_power,mean_boundary,mean_information,mean_events,mean_subjects,null_variance,"
              "information_ratio");
    // One header line plus one row for each of the 2 statistics times 9 analyses gives 19
    // newlines.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * 9);
    // Unlike the --output report, the CSV keeps plain '\n' line ends, with no '\r'.
    EXPECT_EQ(csv.find('\r'), std::string::npos);
}

TEST_F(RunResultsFiles, BesideAnOutputFile)
{
    const testing_support::Outcome outcome =
        testing_support::batch({"run", design, "--output", scratch / "report.txt", "--csv", scratch / "r.csv"});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    // With --output, standard output stays empty and the directory holds exactly the design, the
    // report and the CSV.
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"d.toml", "r.csv", "report.txt"}));
}

// The example files of the documentation are those of the default design.
// After a change to the numbers, write them again with
//   trialsim-batch default > d.toml
//   trialsim-batch run d.toml --json docs/results-example.json --csv docs/results-example.csv
// and update the excerpts in docs/results-files.md.
TEST_F(RunResultsFiles, DocumentedExampleIsTheDefaultDesignsResults)
{
    // Regenerates both files from the default design and compares them byte for byte with the
    // copies kept in the documentation.
    ASSERT_EQ(testing_support::batch({"run", design, "--json", scratch / "r.json", "--csv", scratch / "r.csv"}).status,
              exit_ok);
    // TRIALSIM_DOCS_DIR is a string literal that is pasted in front of the file name.
    EXPECT_EQ(file_text(scratch / "r.json"), file_text(TRIALSIM_DOCS_DIR "/results-example.json"));
    EXPECT_EQ(file_text(scratch / "r.csv"), file_text(TRIALSIM_DOCS_DIR "/results-example.csv"));
}

TEST_F(RunResultsFiles, VersionIsTheOneTheResultsCarry)
{
    const std::string json_path = scratch / "r.json";
    ASSERT_EQ(testing_support::batch({"run", design, "--json", json_path}).status, exit_ok);
    const testing_support::Outcome version = testing_support::batch({"--version"});
    EXPECT_EQ(version.status, exit_ok);
    // --version must print "trialsim-batch ", then the program_version recorded in the JSON, then
    // a newline.
    EXPECT_EQ(version.out, "trialsim-batch " +
                               nlohmann::json::parse(file_text(json_path))["program_version"].get<std::string>() +
                               "\n");
}

// Any number of threads, and a second run, write the same bytes.
TEST_F(RunResultsFiles, AreTheSameForEveryThreadCount)
{
    std::vector<std::string> json;
    std::vector<std::string> csv;
    // "4" appears twice, so a repeated run with the same count is checked too. Each run overwrites
    // r.json and r.csv, so they are read right after every run.
    for (const char* threads : {"1", "2", "4", "4"}) {
        const testing_support::Outcome outcome = testing_support::batch(
            {"run", design, "--threads", threads, "--json", scratch / "r.json", "--csv", scratch / "r.csv"});
        ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
        json.push_back(file_text(scratch / "r.json"));
        csv.push_back(file_text(scratch / "r.csv"));
    }
    // Every later run's bytes are compared with those of the one-thread run at index 0.
    for (std::size_t i = 1; i < json.size(); ++i) {
        EXPECT_EQ(json[i], json[0]) << i;
        EXPECT_EQ(csv[i], csv[0]) << i;
    }
}

// A full disk is found when the file is written, after the run: the report
// is printed, and nothing is left of the results file.
TEST_F(RunResultsFiles, FullDiskFailsWithExitOneAfterTheReport)
{
    // Each option is tried alone against /dev/full.
    for (const char* option : {"--json", "--csv"}) {
        const testing_support::Outcome outcome = testing_support::batch({"run", design, option, "/dev/full"});
        EXPECT_EQ(outcome.status, exit_write_failed);
        EXPECT_EQ(testing_support::without_information_notes(outcome.err),
                  testing_support::default_seed_note(design) + "trialsim-batch run: " + std::string(option) +
                      " /dev/full: No space left on device\n");
        // The report's closing text is on standard output, showing that the run finished before
        // the results write failed.
        EXPECT_NE(outcome.out.find("The average stopping time"), std::string::npos);
    }
}

struct BadPathCase {
    const char* name;
    const char* option;
    // In each case the bad path is given first, followed by "--csv ok.csv".
    const char* path;    // in the scratch directory, given before --csv ok.csv
    const char* refused; // the option and file refused, in the scratch directory
    const char* reason;
};

class BadResultsPaths : public RunResultsFiles, public ::testing::WithParamInterface<BadPathCase> {};

// A name that cannot be written is refused before the run, in one line,
// and nothing is written.
TEST_P(BadResultsPaths, AreRefusedBeforeTheRun)
{
    const std::string path = scratch / GetParam().path;
    const testing_support::Outcome outcome =
        testing_support::batch({"run", design, GetParam().option, path, "--csv", scratch / "ok.csv"});
    EXPECT_EQ(outcome.status, exit_bad_input);
    const std::string refused = GetParam().refused;
    // refused is split at its first space into the option and the file name, and the name is
    // joined to the scratch directory. For example "--csv ok.csv" expects "trialsim-batch run:
    // --csv <scratch>/ok.csv: is also the file of --json".
    const std::string refused_path = scratch / refused.substr(refused.find(' ') + 1);
    EXPECT_EQ(outcome.err, "trialsim-batch run: " + refused.substr(0, refused.find(' ')) + " " + refused_path + ": " +
                               GetParam().reason + "\n");
    EXPECT_EQ(outcome.out, "");
    // Only d.toml may remain, so even the valid ok.csv is not written once any name is refused.
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"d.toml"});
}

INSTANTIATE_TEST_SUITE_P(Table, BadResultsPaths,
                         ::testing::Values(BadPathCase{"MissingDirectory", "--json", "missing/r.json",
                                                       "--json missing/r.json", "No such file or directory"},
                                           BadPathCase{"DesignFile", "--json", "d.toml", "--json d.toml",
                                                       "is the design file"},
                                           BadPathCase{"SameAsTheCsvFile", "--json", "ok.csv", "--csv ok.csv",
                                                       "is also the file of --json"}),
                         [](const auto& test) { return std::string(test.param.name); });

// A directory the user may not write to: refused, and the file there stays
// as it was.
TEST_F(RunResultsFiles, DirectoryWithoutWritePermissionKeepsTheOldFile)
{
    const std::string json_path = scratch.write("r.json", "old");
    // The old file itself is writable by everyone, so only the directory can stop the run.
    ASSERT_EQ(::chmod(json_path.c_str(), 0666), 0);
    // Mode 0555 leaves the directory readable and searchable, but nothing in it can be created,
    // removed or renamed.
    ASSERT_EQ(::chmod(scratch.path().c_str(), 0555), 0);
    const std::string design_path = design;
    // The lambda returns 0 only if the run failed and its error names the --json path and a
    // permission denial. "ermission" matches both "Permission" and "permission".
    const int outcome = testing::run_unprivileged([&] {
        const testing_support::Outcome run = testing_support::batch({"run", design_path, "--json", json_path});
        return run.status != exit_ok && run.err.find("--json " + json_path + ": ") != std::string::npos &&
                       run.err.find("ermission denied") != std::string::npos
                   ? 0
                   : 1;
    });
    // The directory is made writable again before the checks below.
    ASSERT_EQ(::chmod(scratch.path().c_str(), 0700), 0);
    EXPECT_EQ(outcome, 0);
    // The old content survives: the file was neither truncated nor replaced.
    EXPECT_EQ(file_text(json_path), "old");
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"d.toml", "r.json"}));
}

// A design the run refuses (a crossover that can never draw an event time
// beyond its point) has no results: it is said, and no file is written.
TEST_F(RunResultsFiles, DesignTheRunRefusesWritesNoResults)
{
    std::string text = default_design;
    // Each pair replaces one line of the default design. The result drops out subjects at 7 while
    // the control arm's events all come by time 1, which the run refuses.
    const std::pair<const char*, const char*> changes[] = {
        {"baseline_intervals = '2'", "baseline_intervals = '1'"},
        {"baseline_cutpoints = '5, 8'", "baseline_cutpoints = '1'"},
        {"baseline_survival = '0.5, 0'", "baseline_survival = '0.01'"},
        {"alt_intervals = '3'", "alt_intervals = '1'"},
        {"alt_cutpoints = '1, 3, 8'", "alt_cutpoints = '8'"},
        {"alt_survival = '0.9, 0.7, 0'", "alt_survival = '0.9'"},
        {"dropout_points = '5'", "dropout_points = '1'"},
        {"dropout_times = '0, 1, 2, 3, 4'", "dropout_times = '7'"},
        {"dropout_rates = '0.1, 0.1, 0.1, 0.1, 0.1'", "dropout_rates = '0.2'"},
    };
    for (const auto& [from, to] : changes) {
        // A default design without one of these lines stops the test here, before replace is given
        // an npos position.
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), std::string(from).size(), to);
    }
    const std::string refused = scratch.write("refused.toml", text);
    const testing_support::Outcome outcome = testing_support::batch({"run", refused, "--json", scratch / "r.json"});
    // A refused design has its own exit status, distinct from bad input and write failure.
    EXPECT_EQ(outcome.status, exit_refused);
    EXPECT_NE(outcome.out.find("the design is not simulated."), std::string::npos);
    // Standard error holds the seed note, the line saying no results file is written, then the
    // report's reason prefixed with the design path.
    EXPECT_EQ(outcome.err, testing_support::default_seed_note(refused) +
                               "trialsim-batch run: the design was not simulated (the report says why); no results "
                               "file is written\n" +
                               refused +
                               ": Subjects who drop out at 7.000000 need a control event time after it, which fewer "
                               "than one draw in a million gives; the design is not simulated.\n");
    // No r.json was created.
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"d.toml", "refused.toml"}));

    // The report that says why is still saved.
    const testing_support::Outcome saved =
        testing_support::batch({"run", refused, "--output", scratch / "report.txt", "--csv", scratch / "r.csv"});
    EXPECT_EQ(saved.status, exit_refused);
    EXPECT_NE(file_text(scratch / "report.txt").find("the design is not simulated."), std::string::npos);
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"d.toml", "refused.toml", "report.txt"}));
}

} // namespace
} // namespace trialsim::batch
