#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "files/descriptor_stream.h"

namespace trialsim {
namespace {

std::string read_all(int descriptor)
{
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = read(descriptor, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

TEST(DescriptorStream, EveryByteReachesThePipe)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    DescriptorStream out(ends[1]);
    out << "first line\n" << 42 << '\n';
    EXPECT_EQ(out.close(), "");
    EXPECT_TRUE(out.good());
    EXPECT_EQ(read_all(ends[0]), "first line\n42\n");
    close(ends[0]);
}

struct FailureCase {
    const char* name;
    const char* device;
    int flags;
    std::size_t bytes; // more than the buffer holds fails while writing, fewer at the close
    const char* expected;
};

class DescriptorStreamFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DescriptorStreamFailures, KeepTheReasonAndSetBadbit)
{
    const int descriptor = open(GetParam().device, GetParam().flags);
    ASSERT_GE(descriptor, 0);
    DescriptorStream out(descriptor);
    out << std::string(GetParam().bytes, 'x');
    EXPECT_EQ(out.close(), GetParam().expected);
    EXPECT_TRUE(out.bad());
}

// /dev/null opened for reading stands in for a closed standard output: the
// batch tool puts it there, and a write to it fails as on a closed one.
INSTANTIATE_TEST_SUITE_P(
    Table, DescriptorStreamFailures,
    ::testing::Values(FailureCase{"FullDiskAtTheClose", "/dev/full", O_WRONLY, 10, "No space left on device"},
                      FailureCase{"FullDiskWhileWriting", "/dev/full", O_WRONLY, 200000, "No space left on device"},
                      FailureCase{"NotOpenForWriting", "/dev/null", O_RDONLY, 10, "Bad file descriptor"}),
    [](const auto& test) { return test.param.name; });

// Nothing written: nothing lost, even when the descriptor was never open.
TEST(DescriptorStream, ClosedDescriptorCountsOnlyWhenWrittenTo)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    close(ends[1]);
    DescriptorStream unused(ends[1]);
    EXPECT_EQ(unused.close(), "");
    DescriptorStream written(ends[1]);
    written << "lost";
    EXPECT_EQ(written.close(), "Bad file descriptor");
}

} // namespace
} // namespace trialsim
