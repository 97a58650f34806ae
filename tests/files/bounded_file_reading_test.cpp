/*
 * Tests read_bounded_file, which returns a FileReading holding a failure kind, an errno value and
 * the text, against a limit of 1000 bytes. Files at the limit and empty files are read whole.
 * Oversized files, an endless device, a directory and unopenable paths each give their own failure
 * and no text. Pipes, which have no size to check, are read up to the limit.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "files/bounded_file_reading.h"
#include "files/scratch_directory.h"

namespace trialsim {
namespace {

constexpr std::size_t limit = 1000;

TEST(BoundedFileReading, ReadsAFileUpToTheLimitWhole)
{
    ScratchDirectory scratch;
    // 999 bytes plus the newline make exactly 1000, the largest accepted size.
    const std::string text = std::string(limit - 1, 'x') + "\n";
    const FileReading reading = read_bounded_file(scratch.write("at-limit", text), limit);
    EXPECT_EQ(reading.failure, FileReadFailure::none);
    EXPECT_EQ(reading.text, text);
    EXPECT_EQ(read_bounded_file(scratch.write("empty", ""), limit).failure, FileReadFailure::none);
}

// error is 0 for failures that carry no errno, such as too_large and directory.
struct FailureCase {
    const char* name;
    const char* path; // "@" the scratch directory
    FileReadFailure failure;
    int error;
};

class BoundedFileFailures : public ::testing::TestWithParam<FailureCase> {};

// One byte over is refused; /dev/zero, which never ends, is refused after
// the limit, not after the memory runs out.
TEST_P(BoundedFileFailures, AreNamedAndReadNothing)
{
    ScratchDirectory scratch;
    // 1001 bytes, one over the limit; this file also serves as the non-directory parent in
    // UnderAFile.
    scratch.write("over-limit", std::string(limit + 1, 'x'));
    std::string path = GetParam().path;
    // "@" alone names the scratch directory itself, for the Directory case.
    if (path.front() == '@') path = scratch.path().string() + path.substr(1);
    const FileReading reading = read_bounded_file(path, limit);
    EXPECT_EQ(reading.failure, GetParam().failure);
    EXPECT_EQ(reading.error, GetParam().error);
    // Text stays empty on failure even when some bytes were read before the limit was passed.
    EXPECT_EQ(reading.text, "");
}

INSTANTIATE_TEST_SUITE_P(Table, BoundedFileFailures,
                         ::testing::Values(FailureCase{"OverTheLimit", "@/over-limit", FileReadFailure::too_large, 0},
                                           FailureCase{"EndlessDevice", "/dev/zero", FileReadFailure::too_large, 0},
                                           FailureCase{"Directory", "@", FileReadFailure::directory, 0},
                                           FailureCase{"Missing", "@/missing", FileReadFailure::cannot_open, ENOENT},
                                           FailureCase{"UnderAFile", "@/over-limit/x", FileReadFailure::cannot_open,
                                                       ENOTDIR}),
                         [](const auto& test) { return test.param.name; });

// A pipe has no size to look at: it is read up to the limit.
TEST(BoundedFileReading, PipeIsReadUpToTheLimit)
{
    ScratchDirectory scratch;
    const std::string pipe = scratch / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // 1000 bytes must succeed and 1001 must fail as too_large.
    for (const std::size_t size : {limit, limit + 1}) {
        // The temporary ofstream closes at the end of the statement, giving the reader end of
        // file; the thread is needed because opening a FIFO blocks until both ends are open.
        std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << std::string(size, 'p'); });
        const FileReading reading = read_bounded_file(pipe, limit);
        writer.join();
        EXPECT_EQ(reading.failure, size <= limit ? FileReadFailure::none : FileReadFailure::too_large) << size;
    }
}

} // namespace
} // namespace trialsim
