/*
 * Tests the two checks on output files: check_output_files takes each option with its path, plus
 * the design path, and returns an empty string or a message naming the option whose file another
 * option already names. write_output_file returns an empty string or the option, the path and the
 * system's reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "batch/output_files.h"
#include "files/scratch_directory.h"

namespace trialsim::batch {
namespace {

// Two options naming one file would have the second overwrite the first,
// whether the file exists yet or not.
TEST(OutputFiles, OneFileNamedTwiceIsRefused)
{
    ScratchDirectory scratch;
    const std::string design = scratch.write("d.toml", "design\n");
    // The link points at report.txt, which does not exist yet, so the clash must be found by where
    // the link leads, not by comparing files already on disk.
    symlink("report.txt", (scratch / "link.txt").c_str());
    const OutputFile report{"--output", scratch / "report.txt"};
    EXPECT_EQ(check_output_files({report, {"--csv", scratch / "report.csv"}}, design), "");
    EXPECT_EQ(check_output_files({report, {"--csv", scratch / "./report.txt"}}, design),
              "--csv " + scratch / "./report.txt" + ": is also the file of --output");
    EXPECT_EQ(check_output_files({report, {"--json", scratch / "link.txt"}}, design),
              "--json " + scratch / "link.txt" + ": is also the file of --output");
    // The checks create nothing: only the design and the link are in the directory.
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"d.toml", "link.txt"}));
}

TEST(OutputFiles, WriteFailureNamesTheOption)
{
    // /dev/full opens but refuses every write, so the message ends with the system's text for a
    // full disk.
    EXPECT_EQ(write_output_file({"--output", "/dev/full"}, "report\n"), "--output /dev/full: No space left on device");
    ScratchDirectory scratch;
    EXPECT_EQ(write_output_file({"--output", scratch / "r.txt"}, "report\n"), "");
    EXPECT_EQ(file_text(scratch / "r.txt"), "report\n");
}

} // namespace
} // namespace trialsim::batch
