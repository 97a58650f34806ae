// "trialsim-batch plot" draws in its companion program, which it finds beside
// itself. A copy of the tool stands here beside a stand-in companion (a shell
// script) that ends as asked: the tool passes on what the companion said and
// its status, and a companion killed by a signal is reported as a crash,
// never as success.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/tool_process.h"
#include "files/scratch_directory.h"

namespace trialsim::batch {
namespace {

struct CompanionCase {
    const char* name;
    const char* script; // the companion's body, after "#!/bin/sh"
    int status;
    const char* out;
    const char* err; // "@" the companion's path
};

class PlotCompanion : public ::testing::TestWithParam<CompanionCase> {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(TRIALSIM_BATCH_EXECUTABLE, tool);
        scratch.write("trialsim-batch-plot", std::string("#!/bin/sh\n") + GetParam().script + "\n");
        chmod(companion.c_str(), 0755);
    }
    ScratchDirectory scratch;
    std::string tool = scratch / "trialsim-batch";
    std::string companion = scratch / "trialsim-batch-plot";
};

TEST_P(PlotCompanion, ItsEndIsTheToolsEnd)
{
    const ToolOutcome outcome =
        run_tool({"plot", "r.json", "--output-dir", "charts", "--format", "SVG"}, StandardOutput::pipe, {}, tool);
    EXPECT_EQ(outcome.status, GetParam().status);
    EXPECT_EQ(outcome.out, GetParam().out);
    std::string err = GetParam().err;
    if (const auto at = err.find('@'); at != std::string::npos) err.replace(at, 1, companion);
    EXPECT_EQ(outcome.err, err);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlotCompanion,
    ::testing::Values(CompanionCase{"Draws", "echo \"$1 $2 $3\"", exit_ok, "r.json charts svg\n", ""},
                      CompanionCase{"Fails", "echo 'cannot read' >&2; exit 2", exit_bad_input, "", "cannot read\n"},
                      CompanionCase{"CannotStart", "exit 127", exit_write_failed, "",
                                    "trialsim-batch plot: cannot start @\n"},
                      CompanionCase{"Segfaults", "kill -SEGV $$", exit_write_failed, "",
                                    "trialsim-batch plot: @ crashed (signal 11, Segmentation fault)\n"},
                      CompanionCase{"Killed", "kill -KILL $$", exit_write_failed, "",
                                    "trialsim-batch plot: @ crashed (signal 9, Killed)\n"}),
    [](const auto& test) { return test.param.name; });

} // namespace
} // namespace trialsim::batch
