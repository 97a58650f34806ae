// The files that "run" reads and writes: the design file, the --output file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "batch/batch_fixture.h"
#include "files/scratch_directory.h"

namespace trialsim::batch {
namespace {

// Fixture giving each test its own scratch directory with the tool's default design in it.
// default_design is filled from the "default" command when the fixture is built, before SetUp
// writes it out as d.toml.
class RunFiles : public ::testing::Test {
protected:
    // design holds the full path that scratch.write returns, and the tests pass it to "run".
    void SetUp() override { design = scratch.write("d.toml", default_design); }

    // The default design's report as saved: CR LF records.
    std::string saved_report() const
    {
        // The reference report is the same design printed to standard output by a plain run.
        const testing_support::Outcome printed = testing_support::batch({"run", design});
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. A failed run still returns its text, so the test comparing against it fails as
        // well.
        EXPECT_EQ(printed.status, exit_ok) << printed.err;
        std::string saved;
        // Every '\n' becomes "\r\n" and other characters pass through unchanged. For example
        // "a\nb\n" becomes "a\r\nb\r\n".
        for (const char c : printed.out) saved += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return saved;
    }

    ScratchDirectory scratch;
    const std::string default_design = testing_support::batch({"default"}).out;
    std::string design;
};

struct DesignPathCase {
    const char* name;
    const char* path; // "@" the scratch directory
    const char* expected;
};

class DesignPathProblems : public RunFiles, public ::testing::WithParamInterface<DesignPathCase> {};

TEST_P(DesignPathProblems, AreOneLineNamingThePath)
{
    // A sparse file one byte over 1 MiB: measured, never read.
    const std::string large = scratch / "large.toml";
    std::ofstream(large) << "";
    ASSERT_EQ(truncate(large.c_str(), 1024 * 1024 + 1), 0);
    std::string path = GetParam().path;
    // A leading "@" is replaced by the scratch directory's path. So "@/large.toml" becomes
    // "<scratch>/large.toml", and "@" alone names the directory itself.
    if (path.front() == '@') path = scratch.path().string() + path.substr(1);
    const testing_support::Outcome outcome = testing_support::batch({"run", path});
    EXPECT_EQ(outcome.status, exit_bad_input);
    EXPECT_EQ(outcome.out, "");
    // The whole error must be one line: the path as it was given, ": ", then the reason.
    EXPECT_EQ(outcome.err, path + ": " + GetParam().expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, DesignPathProblems,
    ::testing::Values(DesignPathCase{"Directory", "@", "is a directory"},
                      DesignPathCase{"EndlessDevice", "/dev/zero", "is larger than 1 MiB, too large for a design file"},
                      DesignPathCase{"LargeFile", "@/large.toml", "is larger than 1 MiB, too large for a design file"},
                      DesignPathCase{"Missing", "@/missing.toml", "cannot open the file: No such file or directory"}),
    [](const auto& test) { return test.param.name; });

// Without a method the dialog's preselected Slud and Wei would ask for its
// errors, which the file never meant to give.
TEST_F(RunFiles, MissingMethodIsNamed)
{
    std::string text = default_design;
    // Erases exactly 11 characters, the length of "method = 2\n". If that line were absent, find
    // would return npos and erase would throw std::out_of_range, failing the test.
    text.erase(text.find("method = 2\n"), 11);
    const std::string path = scratch.write("no-method.toml", text);
    const testing_support::Outcome outcome = testing_support::batch({"run", path});
    EXPECT_EQ(outcome.status, exit_bad_input);
    EXPECT_EQ(outcome.err, path + ": [stop_boundaries] method: missing: give 1 (Slud and Wei), 2 (use function), 3 "
                                  "(Haybittle type) or 4 (your own boundaries)\n");
}

struct OutputRefusalCase {
    const char* name;
    const char* output;   // in the scratch directory
    const char* expected; // after "trialsim-batch run: --output <path>: "
};

class OutputRefusals : public RunFiles, public ::testing::WithParamInterface<OutputRefusalCase> {};

// Refused before the simulation, with the design and the directory untouched.
TEST_P(OutputRefusals, ComeBeforeTheRunAndTouchNothing)
{
    std::filesystem::create_directories(scratch.path() / "folder");
    // The link's target "d.toml" is relative, so it resolves inside the scratch directory, next to
    // the link.
    symlink("d.toml", (scratch / "design-link.toml").c_str());
    // A snapshot of the directory's names, compared after the run to show that nothing was created
    // or removed.
    const auto before = scratch.names();
    const std::string output = scratch / GetParam().output;
    const testing_support::Outcome outcome = testing_support::batch({"run", design, "--output", output});
    EXPECT_EQ(outcome.status, exit_bad_input);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "trialsim-batch run: --output " + output + ": " + GetParam().expected + "\n");
    EXPECT_EQ(file_text(design), default_design);
    EXPECT_EQ(scratch.names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutputRefusals,
    ::testing::Values(OutputRefusalCase{"DesignFile", "d.toml", "is the design file"},
                      OutputRefusalCase{"DesignFileByAnotherName", "./folder/../d.toml", "is the design file"},
                      OutputRefusalCase{"LinkToTheDesignFile", "design-link.toml", "is the design file"},
                      OutputRefusalCase{"Directory", "folder", "is a directory"},
                      OutputRefusalCase{"MissingDirectory", "missing/report.txt", "No such file or directory"}),
    [](const auto& test) { return test.param.name; });

// The link stays a link, the file keeps its mode and its user's neighbour
// named like the old temporary file is left alone.
TEST_F(RunFiles, OutputIsWrittenThroughALinkKeepingTheMode)
{
    std::filesystem::create_directories(scratch.path() / "reports");
    const std::string target = scratch.write("reports/report.txt", "old\n");
    // Mode 0640 (owner read and write, group read) is the mode the rewritten file must keep.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(symlink("reports/report.txt", (scratch / "latest.txt").c_str()), 0);
    // A user's own file named like the link plus ".partial"; its content must survive the run.
    scratch.write("latest.txt.partial", "mine\n");
    const testing_support::Outcome outcome =
        testing_support::batch({"run", design, "--output", scratch / "latest.txt"});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    // The report lands in the link's target, in the CR LF form of the printed report.
    EXPECT_EQ(file_text(target), saved_report());
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "latest.txt"));
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_write |
                                                                 std::filesystem::perms::group_read);
    EXPECT_EQ(file_text(scratch / "latest.txt.partial"), "mine\n");
    // The exact list of names shows that no temporary file is left beside them.
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"d.toml", "latest.txt", "latest.txt.partial", "reports"}));
}

TEST_F(RunFiles, OutputOnAFullDiskFailsWithExitOne)
{
    // /dev/full opens for writing, but every write to it fails with "No space left on device". The
    // failure therefore comes after the run, with the exit status for a failed write.
    const testing_support::Outcome outcome = testing_support::batch({"run", design, "--output", "/dev/full"});
    EXPECT_EQ(outcome.status, exit_write_failed);
    // Once the information notes are removed, standard error holds the seed note first and the
    // write failure last.
    EXPECT_EQ(testing_support::without_information_notes(outcome.err),
              testing_support::default_seed_note(design) +
                  "trialsim-batch run: --output /dev/full: No space left on device\n");
}

// Any count above the cap runs on the capped number and gives the same report.
TEST_F(RunFiles, ThreadCountsAboveTheCapGiveTheSameReport)
{
    // The one-thread run is the reference report.
    const testing_support::Outcome one = testing_support::batch({"run", design, "--threads", "1"});
    ASSERT_EQ(one.status, exit_ok) << one.err;
    // The second count is larger than any 64-bit integer. It is still expected to run like any
    // other count above the cap, not to be refused.
    for (const char* threads : {"5000", "99999999999999999999"}) {
        const testing_support::Outcome outcome = testing_support::batch({"run", design, "--threads", threads});
        ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
        EXPECT_EQ(outcome.out, one.out) << threads;
    }
}

} // namespace
} // namespace trialsim::batch
