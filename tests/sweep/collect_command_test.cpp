#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "batch/command.h"

namespace trialsim::batch
{
namespace
{

using testing_support::batch;
using testing_support::Outcome;

// A job directory whose tasks are run here, each as its array task would run
// it, so that collecting can be checked without a cluster.
class CollectCommand : public testing_support::DesignFileFixture
{
  protected:
    void SetUp() override
    {
        DesignFileFixture::SetUp();
        design_ = default_design_with("num_simulations = '100'", "num_simulations = '20'");
        job_ = (directory_ / "job dir 'quoted'").string();
        const Outcome submitted =
            batch({"sweep", design_, "--vary", "accrual_rate=250:350:50", "--vary", "rho=0, 1|0, 2",
                   "--slurm", job_, "--slurm-batch", TRIALSIM_BATCH_EXECUTABLE});
        ASSERT_EQ(submitted.status, exit_ok) << submitted.err;
        for (int task = 1; task <= 6; ++task) {
            const std::string number = "0000" + std::to_string(task);
            const Outcome run = batch({"run", job_ + "/point-" + number + ".toml", "--json",
                                       job_ + "/result-" + number + ".json", "--output", job_ + "/report.txt",
                                       "--threads", std::to_string(task % 3)});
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
    EXPECT_NE(script.find("job='" + (directory_ / "job dir '\\''quoted'\\''").string() + "'\n"),
              std::string::npos)
        << script;
    const std::string in = (directory_ / "c.json").string();
    ASSERT_EQ(batch({"collect", job_, "--json", in, "--csv", (directory_ / "c.csv").string()}).status,
              exit_ok);
    ASSERT_EQ(batch({"sweep", design_, "--vary", "accrual_rate=250:350:50", "--vary", "rho=0, 1|0, 2",
                     "--json", (directory_ / "l.json").string(), "--csv", (directory_ / "l.csv").string()})
                  .status,
              exit_ok);
    EXPECT_EQ(read_file(in), read_file((directory_ / "l.json").string()));
    EXPECT_EQ(read_file((directory_ / "c.csv").string()), read_file((directory_ / "l.csv").string()));
}

TEST_F(CollectCommand, MissingAndDamagedTasksAreNamedAndNothingIsWritten)
{
    std::filesystem::remove(job_ + "/result-00002.json");
    write_file("job dir 'quoted'/result-00005.json", "{\"format\": \"trialsim-results\", \"version\": 1,");
    const std::string json = (directory_ / "c.json").string();
    const Outcome outcome = batch({"collect", job_, "--json", json});
    EXPECT_EQ(outcome.status, exit_write_failed);
    EXPECT_EQ(
        outcome.err,
        "trialsim-batch collect: task 2 (result-00002.json): no result; the task has not run or has failed "
        "(see its slurm-*_2.out)\n"
        "trialsim-batch collect: task 5 (result-00005.json): damaged, not a results document of "
        "trialsim-batch run --json\n"
        "trialsim-batch collect: no file is written\n");
    EXPECT_FALSE(std::filesystem::exists(json));
}

// A new job in the directory of an old one could be collected with the old results.
TEST_F(CollectCommand, AJobDirectoryIsNotReused)
{
    const Outcome again = batch({"sweep", design_, "--vary", "seed=1|2", "--slurm", job_});
    EXPECT_EQ(again.status, exit_bad_input);
    EXPECT_NE(again.err.find("holds the points or results of a job already"), std::string::npos) << again.err;
    EXPECT_NE(read_file(job_ + "/sweep.sbatch").find("--array=1-6\n"), std::string::npos);
}

TEST_F(CollectCommand, MaxRunningThrottlesTheArray)
{
    const std::string job = (directory_ / "throttled").string();
    ASSERT_EQ(
        batch({"sweep", design_, "--vary", "seed=1:9:1", "--slurm", job, "--slurm-max-running", "4"}).status,
        exit_ok);
    EXPECT_NE(read_file(job + "/sweep.sbatch").find("#SBATCH --array=1-9%4\n"), std::string::npos);
    EXPECT_NE(read_file(job + "/README").find("sbatch sweep.sbatch"), std::string::npos);
}

} // namespace
} // namespace trialsim::batch
