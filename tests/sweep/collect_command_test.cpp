/*
 * Checks the batch tool's collect command end to end. The fixture writes a sweep as a slurm job
 * into a directory whose name holds spaces and single quotes, then runs each array task locally
 * with run --json. Collecting those results must give the same JSON and CSV bytes as the same
 * sweep run locally. A missing, damaged, forged or out-of-range result names its task and leaves
 * no output file. batch returns an Outcome whose status, out and err the tests check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "batch/batch_fixture.h"
#include "batch/command.h"

namespace trialsim::batch {
namespace {

using testing_support::batch;
using testing_support::Outcome;

// A job directory whose tasks are run here, each as its array task would run
// it, so that collecting can be checked without a cluster.
class CollectCommand : public testing_support::DesignFileFixture {
protected:
    void SetUp() override
    {
        DesignFileFixture::SetUp();
        // The design has 20 simulations per point, the count the forged num_simulations case
        // expects to see in the design.
        design_ = default_design_with("num_simulations = '100'", "num_simulations = '20'");
        // The spaces and single quotes in the job directory's name test that the generated script
        // quotes the path.
        job_ = (directory() / "job dir 'quoted'").string();
        // accrual_rate takes 250, 300 and 350, and rho takes two values, giving 3 × 2 = 6 points:
        // the array 1-6 and the six tasks run below.
        const Outcome submitted = batch({"sweep", design_, "--vary", "accrual_rate=250:350:50", "--vary",
                                         "rho=0, 1|0, 2", "--slurm", job_, "--slurm-batch", TRIALSIM_BATCH_EXECUTABLE});
        ASSERT_EQ(submitted.status, exit_ok) << submitted.err;
        for (int task = 1; task <= 6; ++task) {
            // The prefix gives five digits only for single-digit tasks, e.g. 00003, which is
            // enough for six.
            const std::string number = "0000" + std::to_string(task);
            const Outcome run =
                batch({"run", job_ + "/point-" + number + ".toml", "--json", job_ + "/result-" + number + ".json",
                       "--output", job_ + "/report.txt", "--threads", std::to_string(task % 3)});
            ASSERT_EQ(run.status, exit_ok) << run.err;
        }
    }

    std::string design_;
    std::string job_;
};

TEST_F(CollectCommand, JoinsTheTasksIntoTheLocalSweepsFiles)
{
    const std::string script = read_file(job_ + "/sweep.sbatch");
    EXPECT_NE(script.find("#SBATCH --array=1-6\n"), std::string::npos) << script;
    // Inside single quotes, the shell form '\'' is how the script must write each quote of the
    // directory name.
    EXPECT_NE(script.find("job='" + (directory() / "job dir '\\''quoted'\\''").string() + "'\n"), std::string::npos)
        << script;
    const std::string in = (directory() / "c.json").string();
    ASSERT_EQ(batch({"collect", job_, "--json", in, "--csv", (directory() / "c.csv").string()}).status, exit_ok);
    // The same sweep run locally, without --slurm, is the reference that the collected files must
    // match byte for byte.
    ASSERT_EQ(batch({"sweep", design_, "--vary", "accrual_rate=250:350:50", "--vary", "rho=0, 1|0, 2", "--json",
                     (directory() / "l.json").string(), "--csv", (directory() / "l.csv").string()})
                  .status,
              exit_ok);
    EXPECT_EQ(read_file(in), read_file((directory() / "l.json").string()));
    EXPECT_EQ(read_file((directory() / "c.csv").string()), read_file((directory() / "l.csv").string()));
}

TEST_F(CollectCommand, MissingAndDamagedTasksAreNamedAndNothingIsWritten)
{
    // Two separate faults, so that collect reports every bad task rather than stopping at the
    // first.
    std::filesystem::remove(job_ + "/result-00002.json");
    // write_file takes paths relative to the fixture directory, hence the job directory's own name
    // here. The text is cut off after the version.
    write_file("job dir 'quoted'/result-00005.json", "{\"format\": \"trialsim-results\", \"version\": 1,");
    const std::string json = (directory() / "c.json").string();
    const Outcome outcome = batch({"collect", job_, "--json", json});
    // A collect that finds bad tasks exits with the write-failed status, not the bad-input one.
    EXPECT_EQ(outcome.status, exit_write_failed);
    EXPECT_EQ(outcome.err,
              "trialsim-batch collect: task 2 (result-00002.json): no result; the task has not run or has failed "
              "(see its slurm-*_2.out)\n"
              "trialsim-batch collect: task 5 (result-00005.json): damaged, not a results document of "
              "trialsim-batch run --json\n"
              "trialsim-batch collect: no file is written\n");
    // No partial sweep file is left behind when any task is bad.
    EXPECT_FALSE(std::filesystem::exists(json));
}

// One forgery: the file to overwrite, a function making its new text from the original and the job
// path, and the expected message.
struct ForgedTask {
    const char* what;
    std::string file; // in the job directory
    std::function<std::string(const std::string& text, const std::string& job)> forge;
    std::string line; // the task's line, after "trialsim-batch collect: "
};

// Sets one field through a JSON pointer. The document is ordered, so every other key keeps its
// place, and it is rewritten with two-space indentation.
std::string with_field(const std::string& text, const std::string& pointer, nlohmann::json value)
{
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(text);
    document[nlohmann::ordered_json::json_pointer(pointer)] = std::move(value);
    return document.dump(2);
}

// Each result must be its own point's, read whole and in range; a forged one
// is named and nothing is written.
TEST_F(CollectCommand, ForgedOrOutOfRangeResultsAreRefused)
{
    // The "0000" prefix fits single-digit tasks only, which covers the six here.
    const auto read_result = [this](int task) {
        return read_file(job_ + "/result-0000" + std::to_string(task) + ".json");
    };
    const ForgedTask cases[] = {
        {"swapped results", "result-00002.json", [&](const std::string&, const std::string&) { return read_result(1); },
         "task 2 (result-00002.json): it was run on another design than its point's (rho is \"0, 2\" in the "
         "point's "
         "design file, \"0, 1\" in the result)"},
        {"an edited label", "sweep-points.json",
         [](const std::string& text, const std::string&) {
             std::string edited = text;
             // The first quoted "250" in the points list, 5 characters counting its quotes,
             // becomes "260", so the list and the result disagree.
             edited.replace(edited.find("\"250\""), 5, "\"260\"");
             return edited;
         },
         "task 1 (result-00001.json): the list of points gives accrual_rate=260, the result ran "
         "accrual_rate=250"},
        {"a byte-order mark", "result-00003.json",
         [](const std::string& text, const std::string&) { return "\xEF\xBB\xBF" + text; },
         "task 3 (result-00003.json): starts with a byte-order mark"},
        {"a power of 5", "result-00004.json",
         [](const std::string& text, const std::string&) { return with_field(text, "/statistics/0/power", 5); },
         "task 4 (result-00004.json): damaged, not a results document of trialsim-batch run --json (field "
         "'statistics[0].power' is 5, outside 0 to 1)"},
        {"-5 subjects", "result-00004.json",
         [](const std::string& text, const std::string&) { return with_field(text, "/sample_size", -5); },
         "task 4 (result-00004.json): damaged, not a results document of trialsim-batch run --json (field "
         "'sample_size' is -5, outside 0 or more)"},
        // What follows from the design block must hold as well.
        {"2000 simulations for a design of 20", "result-00004.json",
         [](const std::string& text, const std::string&) { return with_field(text, "/num_simulations", 2000); },
         "task 4 (result-00004.json): it does not follow from its point's design (num_simulations is 20 in the "
         "design, 2000 in the result)"},
        {"another seed", "result-00004.json",
         [](const std::string& text, const std::string&) { return with_field(text, "/seed", 667); },
         "task 4 (result-00004.json): it does not follow from its point's design (the seed is 666 in the design, "
         "667 in the result)"},
        {"901 subjects", "result-00001.json",
         [](const std::string& text, const std::string&) { return with_field(text, "/sample_size", 901); },
         "task 1 (result-00001.json): it does not follow from its point's design (the sample size is 750 in the "
         "design, 901 in the result)"},
        {"a moved analysis", "result-00001.json",
         [](const std::string& text, const std::string&) { return with_field(text, "/analysis_times/8", 6.0); },
         "task 1 (result-00001.json): it does not follow from its point's design (analysis 9 is at 5 in the "
         "design, 6 in the result)"},
        {"deep nesting", "result-00006.json",
         [](const std::string&, const std::string&) { return std::string(200000, '['); },
         "task 6 (result-00006.json): damaged, not a results document of trialsim-batch run --json"},
    };
    // A single output path shared by all cases; each case expects it never to be created.
    const std::string json = (directory() / "c.json").string();
    for (const ForgedTask& forged : cases) {
        const std::string path = job_ + "/" + forged.file;
        const std::string original = read_file(path);
        // Only one file is forged at a time, so the expected output is a single task line plus the
        // closing line.
        write_file("job dir 'quoted'/" + forged.file, forged.forge(original, job_));
        const Outcome outcome = batch({"collect", job_, "--json", json});
        EXPECT_EQ(outcome.status, exit_write_failed) << forged.what;
        EXPECT_EQ(outcome.err,
                  "trialsim-batch collect: " + forged.line + "\ntrialsim-batch collect: no file is written\n")
            << forged.what;
        EXPECT_FALSE(std::filesystem::exists(json)) << forged.what;
        // Restoring the original keeps every later case down to its own single forgery.
        write_file("job dir 'quoted'/" + forged.file, original);
    }
    // With every file restored, collect succeeds, so the refusals came from the forgeries alone.
    EXPECT_EQ(batch({"collect", job_, "--json", json}).status, exit_ok);
}

// The results of a design whose analyses are at numbers of events carry the
// times of each analysis (event_looks): collected, the sweep's files are those
// of the sweep run here, looks included.
class CollectEventLooks : public testing_support::DesignFileFixture {};

TEST_F(CollectEventLooks, CollectedAsTheLocalSweep)
{
    // Appends nine analyses at event counts 20 to 180, each with a latest time, to the default
    // design.
    const std::string design = write_file(
        "d.toml", batch({"default"}).out + "\n[design_options]\nanalysis_events = '20, 40, 60, 80, 100, 120, 140, "
                                           "160, 180'\nlatest_analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 7'\n");
    const std::string job = (directory() / "job").string();
    // Two accrual rates with 20 simulations give two points, run as tasks 00001 and 00002.
    const std::vector<std::string> vary{"--vary", "accrual_rate=250|300", "--vary", "num_simulations=20"};
    std::vector<std::string> args{"sweep", design, "--slurm", job};
    args.insert(args.end(), vary.begin(), vary.end());
    ASSERT_EQ(batch(args).status, exit_ok);
    for (const std::string task : {"00001", "00002"})
        ASSERT_EQ(batch({"run", job + "/point-" + task + ".toml", "--json", job + "/result-" + task + ".json"}).status,
                  exit_ok);
    const std::string collected = (directory() / "c.json").string();
    ASSERT_EQ(batch({"collect", job, "--json", collected}).status, exit_ok);
    const std::string local = (directory() / "l.json").string();
    args = {"sweep", design, "--json", local};
    args.insert(args.end(), vary.begin(), vary.end());
    ASSERT_EQ(batch(args).status, exit_ok);
    const std::string text = read_file(collected);
    // The looks must be present in the collected file, not only equal to the local sweep's file.
    EXPECT_NE(text.find("\"event_looks\""), std::string::npos);
    EXPECT_EQ(text, read_file(local));

    // The looks must be those of the design: its counts, ordered quartiles, all of them.
    const std::string result_path = job + "/result-00001.json";
    const std::string original = read_file(result_path);
    // A copy of task 1's result with the event_looks key removed entirely.
    nlohmann::ordered_json without_looks = nlohmann::ordered_json::parse(original);
    without_looks.erase("event_looks");
    // Each forgery breaks one rule: a look count differing from the design, first-look quartiles
    // set in reverse order, or no looks at all.
    const std::pair<std::string, std::string> forged[] = {
        {with_field(original, "/event_looks/2/event_count", 999),
         "it does not follow from its point's design (analysis 3 waits for 60 events in the design, 999 in the "
         "result)"},
        {with_field(with_field(original, "/event_looks/0/time_quartile1", 9.0), "/event_looks/0/time_quartile3", 0.5),
         "its quartiles of the time of analysis 1 are out of order"},
        {without_looks.dump(2), "it does not follow from its point's design (the event looks are 9 in the design, 0 "
                                "in the result)"},
    };
    // Each case rewrites the whole file from its own text, so no restore is needed between cases.
    for (const auto& [text_of_result, line] : forged) {
        write_file("job/result-00001.json", text_of_result);
        const Outcome outcome = batch({"collect", job, "--json", collected});
        EXPECT_EQ(outcome.status, exit_write_failed) << line;
        EXPECT_EQ(outcome.err, "trialsim-batch collect: task 1 (result-00001.json): " + line +
                                   "\ntrialsim-batch collect: no file is written\n");
    }
    // Puts the real result back after the last forgery.
    write_file("job/result-00001.json", original);
}

// Bad input is exit status 2, before anything is read or written; a file of
// the job is never an output.
TEST_F(CollectCommand, BadDirectoriesAndOutputsAreRefused)
{
    const std::string missing = (directory() / "missing").string();
    // Each case is refused as bad input before anything is read or written: a path that is not a
    // directory, or an output that names a file of the job.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"collect", missing}, missing + ": is not a directory"},
        {{"collect", design_}, design_ + ": is not a directory"},
        {{"collect", job_, "--json", job_ + "/result-00001.json"},
         "--json " + job_ + "/result-00001.json: is a file of the job; name a file outside it or of another name"},
        {{"collect", job_, "--csv", job_ + "/README"},
         "--csv " + job_ + "/README: is a file of the job; name a file outside it or of another name"},
        {{"collect", job_, "--json", job_ + "/sweep-points.json"},
         "--json " + job_ + "/sweep-points.json: is the job's list of points"},
    };
    const std::string result = read_file(job_ + "/result-00001.json");
    for (const auto& [args, line] : cases) {
        const Outcome outcome = batch(args);
        EXPECT_EQ(outcome.status, exit_bad_input) << line;
        EXPECT_EQ(outcome.err, "trialsim-batch collect: " + line + "\n");
    }
    // Naming a result file as --json output must leave that result untouched.
    EXPECT_EQ(read_file(job_ + "/result-00001.json"), result);
}

// A new job in the directory of an old one could be collected with the old results.
TEST_F(CollectCommand, AJobDirectoryIsNotReused)
{
    // The job directory already holds points and results, so a second sweep there is refused.
    const Outcome again = batch({"sweep", design_, "--vary", "seed=1|100", "--slurm", job_});
    EXPECT_EQ(again.status, exit_bad_input);
    EXPECT_NE(again.err.find("holds the points or results of a job already"), std::string::npos) << again.err;
    // The original script, with its array of six, is kept.
    EXPECT_NE(read_file(job_ + "/sweep.sbatch").find("--array=1-6\n"), std::string::npos);
}

TEST_F(CollectCommand, MaxRunningThrottlesTheArray)
{
    // seed takes 100 to 900 in steps of 100, nine points, so the array is 1-9 and
    // --slurm-max-running 4 appends %4.
    const std::string job = (directory() / "throttled").string();
    ASSERT_EQ(
        batch({"sweep", design_, "--vary", "seed=100:900:100", "--slurm", job, "--slurm-max-running", "4"}).status,
        exit_ok);
    EXPECT_NE(read_file(job + "/sweep.sbatch").find("#SBATCH --array=1-9%4\n"), std::string::npos);
    EXPECT_NE(read_file(job + "/README").find("sbatch sweep.sbatch"), std::string::npos);
}

} // namespace
} // namespace trialsim::batch
