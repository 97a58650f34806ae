// Mistakes on the command line: each is one short line on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "numerics/kernel_set.h"

namespace trialsim::batch {
namespace {

// "plot" is built where Qt is.
#ifdef TRIALSIM_BATCH_PLOT
#define TRIALSIM_COMMANDS "bounds, run, default, sweep, size, collect or plot"
#else
// The list is pasted into both unknown-command lines of the table below, so those lines match
// whichever set of commands this build has.
#define TRIALSIM_COMMANDS "bounds, run, default, sweep, size or collect"
#endif

// One row of the table: the naming lambda turns name into the test's suffix, and args are the
// command-line words handed to testing_support::batch.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    const char* expected; // the whole line, without its line end
};

// The fixture needs no state of its own; it exists only to carry CommandLineCase as its parameter.
class CommandLineErrors : public ::testing::TestWithParam<CommandLineCase> {};

// Every row must end with exit_bad_input, write nothing to standard output, and put exactly its
// expected text on standard error.
TEST_P(CommandLineErrors, AreOneShortLine)
{
    const testing_support::Outcome outcome = testing_support::batch(GetParam().args);
    EXPECT_EQ(outcome.status, exit_bad_input);
    EXPECT_EQ(outcome.out, "");
    // The whole of standard error is compared, with the line end added here, so a stray prefix,
    // suffix or trailing space fails the row.
    EXPECT_EQ(outcome.err, std::string(GetParam().expected) + "\n");
    // This guards the table itself: an expected text that held a line break would still pass the
    // comparison above, but it fails here.
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
    // size() counts bytes and includes the line end, so the text itself may take at most 119.
    EXPECT_LE(outcome.err.size(), 120u);
}

// The design file need not exist: the options are checked first.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineErrors,
    ::testing::Values(
        CommandLineCase{
            "UnknownCommand", {"bogus"}, "trialsim-batch: unknown command 'bogus' (" TRIALSIM_COMMANDS "; see --help)"},
        CommandLineCase{"UnknownCommandWithOptions",
                        {"bogus", "--threads", "2"},
                        "trialsim-batch: unknown command 'bogus' (" TRIALSIM_COMMANDS "; see --help)"},
        CommandLineCase{"NoCommand", {}, "trialsim-batch: A subcommand is required; see --help"},
        CommandLineCase{"ThreadsNotANumber",
                        {"run", "d.toml", "--threads", "x"},
                        "trialsim-batch run: --threads: \"x\" is not a whole number"},
        CommandLineCase{"ThreadsFraction",
                        {"run", "d.toml", "--threads", "1.5"},
                        "trialsim-batch run: --threads: \"1.5\" is not a whole number"},
        CommandLineCase{"ThreadsNegative",
                        {"run", "d.toml", "--threads", "-1"},
                        "trialsim-batch run: --threads: -1 is negative (0 takes one per processor core)"},
        CommandLineCase{"NoDesign", {"run"}, "trialsim-batch run: design is required; see --help"},
        CommandLineCase{"UnknownOption",
                        {"run", "d.toml", "--outptu", "r.txt"},
                        "trialsim-batch run: The following arguments were not expected: r.txt --outptu; see --help"},
        CommandLineCase{"UnknownKernelSet",
                        {"--kernels", "sse", "default"},
                        "trialsim-batch default: --kernels: sse is no kernel set (scalar, avx2 or avx512); see --help"},
        CommandLineCase{"ExtraArgument",
                        {"default", "extra"},
                        "trialsim-batch default: The following argument was not expected: extra; see --help"}),
    [](const auto& test) { return test.param.name; });

} // namespace
} // namespace trialsim::batch

namespace trialsim::batch {
namespace {

// A set that this processor lacks is refused before anything runs, in one
// line that names it; so is a word that names no set in TRIALSIM_KERNELS.
TEST(KernelsOption, RefusesASetThisMachineCannotUse)
{
    // Only the sets that kernel_set_refusal reports as unusable on this processor are tried. On a
    // machine that can use every set, the loop checks nothing and the test passes.
    for (const KernelSet set : every_kernel_set) {
        const std::string refusal = kernel_set_refusal(set);
        // An empty refusal means this machine can use the set.
        if (refusal.empty()) continue;
        const testing_support::Outcome outcome =
            testing_support::batch({"--kernels", std::string(kernel_set_name(set)), "default"});
        EXPECT_EQ(outcome.status, exit_bad_input);
        EXPECT_EQ(outcome.out, "");
        // The expected line is built from the tool's own refusal text, so this pins down the frame
        // around it: program, command, option and '; see --help'.
        EXPECT_EQ(outcome.err, "trialsim-batch default: --kernels: " + refusal + "; see --help\n");
    }
}

// Unlike the option's refusal, the variable's refusal names no command and ends without '; see
// --help'.
TEST(KernelsOption, AVariableThatNamesNoSetIsRefused)
{
    // The last argument 1 overwrites any value already set. A non-zero return means the variable
    // was not set, and the rest of the test would check nothing.
    ASSERT_EQ(setenv(kernels_variable, "fastest", 1), 0);
    const testing_support::Outcome outcome = testing_support::batch({"default"});
    // The variable is cleared as soon as the tool has run and before any check, so later tests in
    // this process start without it.
    unsetenv(kernels_variable);
    EXPECT_EQ(outcome.status, exit_bad_input);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "trialsim-batch: TRIALSIM_KERNELS: fastest is no kernel set (scalar, avx2 or avx512)\n");
}

// Help and the version are had whatever the variable holds.
TEST(KernelsOption, AVariableThatNamesNoSetLeavesHelpAndVersion)
{
    // All three runs happen while the variable is set, before it is cleared below.
    ASSERT_EQ(setenv(kernels_variable, "bogus", 1), 0);
    const testing_support::Outcome version = testing_support::batch({"--version"});
    const testing_support::Outcome help = testing_support::batch({"--help"});
    const testing_support::Outcome command_help = testing_support::batch({"run", "--help"});
    unsetenv(kernels_variable);
    EXPECT_EQ(version.status, exit_ok);
    // rfind from position 0 can match only at the start, so this checks that the output begins
    // with the program name and a space.
    EXPECT_EQ(version.out.rfind("trialsim-batch ", 0), 0u) << version.out;
    EXPECT_EQ(help.status, exit_ok);
    // The section heading 'Exit status' marks the output as the full help text.
    EXPECT_NE(help.out.find("Exit status"), std::string::npos);
    EXPECT_EQ(command_help.status, exit_ok);
    // Joining the three error streams checks in one expectation that none of them wrote anything.
    EXPECT_EQ(help.err + version.err + command_help.err, "");
}

} // namespace
} // namespace trialsim::batch
