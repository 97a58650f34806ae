// Standard output that cannot take the output: the tool itself, started with
// its standard output on a full disk (/dev/full) or closed, or named as an
// output file while something else is printed there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "batch/tool_process.h"
#include "files/descriptor_stream.h"
#include "files/scratch_directory.h"

namespace trialsim::batch {
namespace {

struct LostOutputCase {
    const char* name;
    std::vector<std::string> args; // "@" the design file
    StandardOutput standard_output;
    const char* reason;
};

class LostOutput : public ::testing::TestWithParam<LostOutputCase> {
protected:
    std::vector<std::string> arguments() const
    {
        std::vector<std::string> args = GetParam().args;
        for (std::string& arg : args)
            if (arg == "@") arg = design;
        return args;
    }
    ScratchDirectory scratch;
    std::string design = scratch.write("d.toml", testing_support::batch({"default"}).out);
};

TEST_P(LostOutput, IsExitOneAndOneLine)
{
    const ToolOutcome outcome = run_tool(arguments(), GetParam().standard_output);
    EXPECT_EQ(outcome.status, exit_write_failed);
    // A run of the default design names its seed first (it shares its random stream).
    const bool runs = GetParam().args == std::vector<std::string>{"run", "@"};
    EXPECT_EQ(testing_support::without_information_notes(outcome.err),
              (runs ? testing_support::default_seed_note(design) : std::string()) +
                  "trialsim-batch: cannot write to standard output: " + GetParam().reason + "\n");
}

const std::vector<std::string> bounds_args{"bounds", "--alpha", "0.05", "--info", "1,2,3", "--use-function", "obf"};

INSTANTIATE_TEST_SUITE_P(
    Table, LostOutput,
    ::testing::Values(
        LostOutputCase{"RunOnFullDisk", {"run", "@"}, StandardOutput::full_disk, "No space left on device"},
        LostOutputCase{"DefaultOnFullDisk", {"default"}, StandardOutput::full_disk, "No space left on device"},
        LostOutputCase{"BoundsOnFullDisk", bounds_args, StandardOutput::full_disk, "No space left on device"},
        LostOutputCase{"HelpOnFullDisk", {"--help"}, StandardOutput::full_disk, "No space left on device"},
        LostOutputCase{"RunHelpOnFullDisk", {"run", "--help"}, StandardOutput::full_disk, "No space left on device"},
        LostOutputCase{"RunClosed", {"run", "@"}, StandardOutput::closed, "Bad file descriptor"},
        LostOutputCase{"DefaultClosed", {"default"}, StandardOutput::closed, "Bad file descriptor"}),
    [](const auto& test) { return test.param.name; });

TEST(StandardOutput, ReachesAPipeWhole)
{
    const ToolOutcome outcome = run_tool({"default"}, StandardOutput::pipe);
    EXPECT_EQ(outcome.status, exit_ok);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, testing_support::batch({"default"}).out);
}

// A run that writes its report to a file needs no standard output; the
// output file must not take the closed descriptor's number.
TEST(StandardOutput, ClosedStandardOutputDoesNotMatterToAnOutputFile)
{
    ScratchDirectory scratch;
    const std::string design = scratch.write("d.toml", testing_support::batch({"default"}).out);
    const std::string report = scratch / "report.txt";
    const ToolOutcome outcome = run_tool({"run", design, "--output", report}, StandardOutput::closed);
    EXPECT_EQ(outcome.status, exit_ok);
    EXPECT_EQ(testing_support::without_information_notes(outcome.err), testing_support::default_seed_note(design));
    const testing_support::Outcome printed = testing_support::batch({"run", design});
    std::string saved;
    for (const char c : printed.out) saved += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(file_text(report), saved);
}

// An output file that is the tool's own standard output, by any name, while
// the report (or the size summary) is printed there too: the two would run
// together in one stream, so the name is refused before anything is
// simulated or written.
struct SharedStreamCase {
    const char* name;
    std::vector<std::string> args; // "@" the design file, "OUT" the file that standard output goes to
    StandardOutput standard_output;
    const char* refusal; // empty: accepted
};

class SharedStream : public ::testing::TestWithParam<SharedStreamCase> {
protected:
    std::vector<std::string> arguments() const
    {
        std::vector<std::string> args = GetParam().args;
        for (std::string& arg : args) {
            if (arg == "@") arg = design;
            if (arg == "OUT") arg = out;
            if (arg == "LINK") arg = link;
        }
        return args;
    }
    ScratchDirectory scratch;
    std::string design = scratch.write("d.toml", testing_support::batch({"default"}).out);
    std::string out = scratch / "out.txt";
    std::string link = scratch / "link.txt";
};

TEST_P(SharedStream, IsRefusedBeforeAnythingIsWritten)
{
    std::filesystem::create_symlink(out, link);
    const ToolOutcome outcome = run_tool(arguments(), GetParam().standard_output, out);
    const std::string refusal = GetParam().refusal;
    if (refusal.empty()) {
        EXPECT_EQ(outcome.status, exit_ok) << outcome.err;
        return;
    }
    EXPECT_EQ(outcome.status, exit_bad_input);
    std::string expected = refusal;
    for (const std::string& name : {std::string("OUT"), std::string("LINK")})
        if (const auto at = expected.find(name); at != std::string::npos)
            expected.replace(at, name.size(), name == "OUT" ? out : link);
    EXPECT_EQ(outcome.err, expected + "\n");
    EXPECT_EQ(outcome.out, "");
    if (GetParam().standard_output == StandardOutput::file) {
        EXPECT_EQ(file_text(out), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SharedStream,
    ::testing::Values(
        SharedStreamCase{"JsonDevStdout",
                         {"run", "@", "--json", "/dev/stdout"},
                         StandardOutput::file,
                         "trialsim-batch run: --json /dev/stdout: is also standard output, where the report goes"},
        SharedStreamCase{"CsvProcSelf",
                         {"run", "@", "--csv", "/proc/self/fd/1"},
                         StandardOutput::file,
                         "trialsim-batch run: --csv /proc/self/fd/1: is also standard output, where the report "
                         "goes"},
        SharedStreamCase{"JsonTheRedirectedFile",
                         {"run", "@", "--json", "OUT"},
                         StandardOutput::file,
                         "trialsim-batch run: --json OUT: is also standard output, where the report goes"},
        SharedStreamCase{"CsvThroughALink",
                         {"run", "@", "--json", "/dev/null", "--csv", "LINK"},
                         StandardOutput::file,
                         "trialsim-batch run: --csv LINK: is also standard output, where the report goes"},
        SharedStreamCase{"JsonDevStdoutOnAPipe",
                         {"run", "@", "--json", "/dev/stdout"},
                         StandardOutput::pipe,
                         "trialsim-batch run: --json /dev/stdout: is also standard output, where the report goes"},
        SharedStreamCase{"SizeJsonDevStdout",
                         {"size", "@", "--target-power", "0.8", "--json", "/dev/stdout"},
                         StandardOutput::file,
                         "trialsim-batch size: --json /dev/stdout: is also standard output, where the summary "
                         "goes"},
        // Standard error carries only the run's diagnostics, which are written before the file.
        SharedStreamCase{"JsonDevStderr", {"run", "@", "--json", "/dev/stderr"}, StandardOutput::file, ""},
        // Whatever goes to the null device is lost once.
        SharedStreamCase{"BothDiscarded", {"run", "@", "--json", "/dev/null"}, StandardOutput::null_device, ""}),
    [](const auto& test) { return test.param.name; });

// With --output the report leaves standard output to the results file whole.
TEST(SharedStream, StandardOutputTakesOneFileWhenTheReportHasItsOwn)
{
    ScratchDirectory scratch;
    const std::string design = scratch.write("d.toml", testing_support::batch({"default"}).out);
    const std::string out = scratch / "out.json";
    const std::string json = scratch / "r.json";
    const ToolOutcome outcome =
        run_tool({"run", design, "--output", scratch / "r.txt", "--json", "/dev/stdout"}, StandardOutput::file, out);
    EXPECT_EQ(outcome.status, exit_ok) << outcome.err;
    EXPECT_EQ(testing_support::batch({"run", design, "--output", scratch / "r2.txt", "--json", json}).status, exit_ok);
    EXPECT_EQ(file_text(out), file_text(json));
}

// A failure that a command has already reported keeps its status.
TEST(StandardOutput, CloseKeepsAnEarlierFailure)
{
    std::ostringstream err;
    DescriptorStream full(open("/dev/full", O_WRONLY));
    full << "lost";
    EXPECT_EQ(close_standard_output(full, err, exit_bad_input), exit_bad_input);
    EXPECT_EQ(err.str(), "trialsim-batch: cannot write to standard output: No space left on device\n");
    DescriptorStream null(open("/dev/null", O_WRONLY));
    null << "kept";
    EXPECT_EQ(close_standard_output(null, err, exit_ok), exit_ok);
}

} // namespace
} // namespace trialsim::batch
