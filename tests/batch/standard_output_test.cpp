// Standard output that cannot take the output: the tool itself, started with
// its standard output on a full disk (/dev/full) or closed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "files/descriptor_stream.h"
#include "files/scratch_directory.h"

namespace trialsim::batch
{
namespace
{

enum class StandardOutput { pipe, full_disk, closed };

struct ToolOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string drain(int descriptor)
{
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = read(descriptor, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    close(descriptor);
    return text;
}

// The command that starts the built tool: in a cross build, under the
// emulator that runs the tests.
std::vector<std::string> tool_command()
{
    std::vector<std::string> words;
#ifdef TRIALSIM_BATCH_EMULATOR
    std::istringstream emulator(TRIALSIM_BATCH_EMULATOR);
    for (std::string word; emulator >> word;)
        words.push_back(word);
#endif
    words.push_back(TRIALSIM_BATCH_EXECUTABLE);
    return words;
}

// Starts the built trialsim-batch with `args`, standard error on a pipe and
// standard output as asked.
ToolOutcome run_tool(const std::vector<std::string>& args, StandardOutput standard_output)
{
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    if (standard_output == StandardOutput::pipe)
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (standard_output == StandardOutput::full_disk)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
    if (standard_output == StandardOutput::closed) posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    for (const int descriptor : {out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, descriptor);

    std::vector<std::string> words = tool_command();
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    ToolOutcome outcome;
    outcome.out = drain(out[0]); // a report is far below a pipe's capacity
    outcome.err = drain(err[0]);
    int status = 0;
    if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    return outcome;
}

struct LostOutputCase {
    const char* name;
    std::vector<std::string> args; // "@" the design file
    StandardOutput standard_output;
    const char* reason;
};

class LostOutput : public ::testing::TestWithParam<LostOutputCase>
{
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
    EXPECT_EQ(outcome.err,
              std::string("trialsim-batch: cannot write to standard output: ") + GetParam().reason + "\n");
}

const std::vector<std::string> bounds_args{"bounds", "--alpha",        "0.05", "--info",
                                           "1,2,3",  "--use-function", "obf"};

INSTANTIATE_TEST_SUITE_P(
    Table, LostOutput,
    ::testing::Values(
        LostOutputCase{"RunOnFullDisk", {"run", "@"}, StandardOutput::full_disk, "No space left on device"},
        LostOutputCase{
            "DefaultOnFullDisk", {"default"}, StandardOutput::full_disk, "No space left on device"},
        LostOutputCase{"BoundsOnFullDisk", bounds_args, StandardOutput::full_disk, "No space left on device"},
        LostOutputCase{"HelpOnFullDisk", {"--help"}, StandardOutput::full_disk, "No space left on device"},
        LostOutputCase{
            "RunHelpOnFullDisk", {"run", "--help"}, StandardOutput::full_disk, "No space left on device"},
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
    EXPECT_EQ(outcome.err, "");
    const testing_support::Outcome printed = testing_support::batch({"run", design});
    std::string saved;
    for (const char c : printed.out)
        saved += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(file_text(report), saved);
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
