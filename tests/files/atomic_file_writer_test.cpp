/*
 * Tests write_file_atomically, check_output_file and same_existing_file against real files in a
 * fresh ScratchDirectory per test. Each call returns a message string: empty on success, otherwise
 * a system error text such as "Permission denied". Most tests compare the sorted directory listing
 * before and after the call, which proves no temporary file is left behind. Tables cover kept
 * modes, written-through symbolic links and refusals. Tests that change process-wide state (umask,
 * RLIMIT_FSIZE, the SIGXFSZ handler, descriptor 1) restore it before asserting, so a failing test
 * cannot leak that state into later ones.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/atomic_file_writer.h"
#include "files/scratch_directory.h"

namespace trialsim {
namespace {

// Masks with 07777 so the setuid, setgid and sticky bits are kept and the file type is dropped. A
// failed stat is reported with the path and then yields 0 from the zeroed struct.
mode_t mode_of(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Uses lstat so the link itself is examined rather than its target. A missing path gives false.
bool is_link(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Each test gets its own scratch directory, and all of it is removed when the test ends.
class AtomicFileWriter : public ::testing::Test {
protected:
    ScratchDirectory scratch;
};

TEST_F(AtomicFileWriter, NewFileGetsTheUmaskModeAndNothingElseIsLeft)
{
    // 027 clears group write and every bit for others, so the expected 0640 shows that a new
    // file's mode follows the umask and is not a fixed value.
    const mode_t saved = umask(027);
    const std::string report = scratch / "report.txt";
    const std::string problem = write_file_atomically(report, "line 1\r\nline 2\r\n");
    // Restored before any ASSERT can return, so later tests never run under 027.
    umask(saved);
    ASSERT_EQ(problem, "");
    EXPECT_EQ(file_text(report), "line 1\r\nline 2\r\n");
    EXPECT_EQ(mode_of(report), 0640u);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"report.txt"});
}

// The old temporary name PATH.partial belonged to the user; so may any other.
TEST_F(AtomicFileWriter, ReplacesTheFileAndLeavesItsNeighboursAlone)
{
    // The old text is longer than the new one, so any leftover tail would show if the file were
    // overwritten in place without truncation.
    const std::string report = scratch.write("report.txt", "old contents, longer than the new ones\n");
    // These two names are plausible temporary names; the writer must neither reuse nor remove
    // them.
    scratch.write("report.txt.partial", "the user's own file\n");
    scratch.write(".report.txt.tmp", "another\n");
    ASSERT_EQ(write_file_atomically(report, "new\n"), "");
    EXPECT_EQ(file_text(report), "new\n");
    EXPECT_EQ(file_text(scratch / "report.txt.partial"), "the user's own file\n");
    EXPECT_EQ(file_text(scratch / ".report.txt.tmp"), "another\n");
    // The extra parentheses keep the braced list's commas from splitting the macro arguments.
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{".report.txt.tmp", "report.txt", "report.txt.partial"}));
}

class KeptModes : public AtomicFileWriter, public ::testing::WithParamInterface<mode_t> {};

TEST_P(KeptModes, ExistingFileKeepsItsMode)
{
    const std::string report = scratch.write("report.txt", "old\n");
    // chmod sets the exact bits, umask ignored, which lets 02750 carry its setgid bit.
    ASSERT_EQ(chmod(report.c_str(), GetParam()), 0);
    ASSERT_EQ(write_file_atomically(report, "new\n"), "");
    EXPECT_EQ(file_text(report), "new\n");
    EXPECT_EQ(mode_of(report), GetParam());
}

// 02750 includes the setgid bit, which mode_of keeps through its 07777 mask.
INSTANTIATE_TEST_SUITE_P(Table, KeptModes, ::testing::Values(0600, 0640, 0604, 0755, 0666, 02750));

// Links are created in table order, and the write goes through the first link's name.
struct LinkCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links; // link name, its text ("@" the scratch path)
    const char* written;                                    // the file that must get the contents
};

class LinkTargets : public AtomicFileWriter, public ::testing::WithParamInterface<LinkCase> {
protected:
    // Replaces only the first '@'. For example, "@/sub/target.txt" becomes the scratch directory's
    // absolute path followed by "/sub/target.txt".
    std::string link_text(std::string text) const
    {
        if (const auto at = text.find('@'); at != std::string::npos) text.replace(at, 1, scratch.path().string());
        return text;
    }
};

TEST_P(LinkTargets, AreWrittenThroughAndStayLinks)
{
    std::filesystem::create_directories(scratch.path() / "sub");
    scratch.write("sub/target.txt", "old\n");
    // Setting 0640 lets the check at the end prove that the target keeps its mode after the write.
    chmod((scratch / "sub/target.txt").c_str(), 0640);
    for (const auto& [name, text] : GetParam().links)
        ASSERT_EQ(symlink(link_text(text).c_str(), (scratch / name).c_str()), 0) << name;
    const char* written_name = GetParam().links.front().first;
    ASSERT_EQ(write_file_atomically(scratch / written_name, "new\n"), "");
    EXPECT_EQ(file_text(scratch / GetParam().written), "new\n");
    // Each link must still be a link with unchanged text, so the writer replaced the target, not
    // the link.
    for (const auto& [name, text] : GetParam().links) {
        EXPECT_TRUE(is_link(scratch / name)) << name;
        EXPECT_EQ(std::filesystem::read_symlink(scratch / name).string(), link_text(text)) << name;
    }
    // Only for targets that existed beforehand; the Dangling case creates sub/new.txt, whose mode
    // comes from the umask.
    if (std::string(GetParam().written) == "sub/target.txt") {
        EXPECT_EQ(mode_of(scratch / "sub/target.txt"), 0640u);
    }
}

// Chain: a.txt points to sub/b.txt, whose text "../sub/target.txt" is read from sub, giving
// sub/target.txt. Dangling: the target is missing, so the file is created at the link's target.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkTargets,
    ::testing::Values(LinkCase{"Relative", {{"out.txt", "sub/target.txt"}}, "sub/target.txt"},
                      LinkCase{"Absolute", {{"out.txt", "@/sub/target.txt"}}, "sub/target.txt"},
                      // A relative target is read from the link's own directory.
                      LinkCase{"InASubdirectory", {{"sub/out.txt", "target.txt"}}, "sub/target.txt"},
                      LinkCase{"Chain", {{"a.txt", "sub/b.txt"}, {"sub/b.txt", "../sub/target.txt"}}, "sub/target.txt"},
                      LinkCase{"Dangling", {{"out.txt", "sub/new.txt"}}, "sub/new.txt"}),
    [](const auto& test) { return test.param.name; });

struct RefusalCase {
    const char* name;
    const char* path;     // in the scratch directory
    const char* expected; // from both the check and the writer
};

class Refusals : public AtomicFileWriter, public ::testing::WithParamInterface<RefusalCase> {
protected:
    // loop-a and loop-b point at each other, so resolving either fails with ELOOP; to-folder
    // reaches a directory through a link.
    void SetUp() override
    {
        std::filesystem::create_directories(scratch.path() / "folder" / "inside");
        scratch.write("file", "a file\n");
        symlink("loop-b", (scratch / "loop-a").c_str());
        symlink("loop-a", (scratch / "loop-b").c_str());
        symlink("folder", (scratch / "to-folder").c_str());
    }
};

TEST_P(Refusals, AreTheSameBeforeAndWhenWritingAndCreateNothing)
{
    const auto before = scratch.names();
    // An empty table path stays empty; joining it to the scratch path would name the directory
    // itself.
    const std::string path = *GetParam().path ? scratch / GetParam().path : "";
    EXPECT_EQ(check_output_file(path), GetParam().expected);
    EXPECT_EQ(write_file_atomically(path, "new\n"), GetParam().expected);
    // An unchanged listing shows that no temporary file was made, even for a refusal found late.
    EXPECT_EQ(scratch.names(), before);
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path() / "folder" / "inside"));
    EXPECT_EQ(file_text(scratch / "file"), "a file\n");
}

// missing/report.txt has no parent directory (ENOENT); file/report.txt has a regular file as
// parent (ENOTDIR).
INSTANTIATE_TEST_SUITE_P(Table, Refusals,
                         ::testing::Values(RefusalCase{"Directory", "folder", "is a directory"},
                                           RefusalCase{"LinkToDirectory", "to-folder", "is a directory"},
                                           RefusalCase{"LinkLoop", "loop-a", "Too many levels of symbolic links"},
                                           RefusalCase{"MissingDirectory", "missing/report.txt",
                                                       "No such file or directory"},
                                           RefusalCase{"FileAsDirectory", "file/report.txt", "Not a directory"},
                                           RefusalCase{"Empty", "", "No such file or directory"}),
                         [](const auto& test) { return test.param.name; });

// Permissions hold only for other users than root, who may write anywhere.
TEST_F(AtomicFileWriter, ReadOnlyFileAndDirectoryAreRefused)
{
    // Root passes every permission check, so the refusals below could not happen.
    if (geteuid() == 0) GTEST_SKIP() << "root writes whatever the permissions say";
    const std::string report = scratch.write("report.txt", "old\n");
    // The directory stays writable, so the refusal comes from the file's own mode, not from being
    // unable to create a neighbour.
    chmod(report.c_str(), 0444);
    EXPECT_EQ(write_file_atomically(report, "new\n"), "Permission denied");
    EXPECT_EQ(file_text(report), "old\n");
    std::filesystem::create_directories(scratch.path() / "locked");
    chmod((scratch / "locked").c_str(), 0555);
    EXPECT_EQ(check_output_file(scratch / "locked/report.txt"), "Permission denied");
    EXPECT_EQ(write_file_atomically(scratch / "locked/report.txt", "new\n"), "Permission denied");
    // Restores write permission so the scratch directory's removal can delete the locked
    // directory.
    chmod((scratch / "locked").c_str(), 0755);
}

// A full disk while writing: the old file stays whole and no temporary file
// remains. The file size limit stands in for the full disk.
TEST_F(AtomicFileWriter, FailedWriteLeavesTheOldFileWhole)
{
    const std::string report = scratch.write("report.txt", "old\n");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of killing the test
    // process.
    const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes is less than the 10000 written, so the write fails partway.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string problem = write_file_atomically(report, std::string(10000, 'x'));
    // Restored before the checks, so a failure cannot leave the limit in place.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, saved_handler);
    EXPECT_EQ(problem, "File too large");
    EXPECT_EQ(file_text(report), "old\n");
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"report.txt"});
}

// /dev/full accepts opening but fails every write with ENOSPC; it stays a character device, so it
// was written directly, not replaced by a renamed file.
TEST_F(AtomicFileWriter, DeviceIsWrittenInPlace)
{
    EXPECT_EQ(check_output_file("/dev/full"), "");
    EXPECT_EQ(write_file_atomically("/dev/full", "report\n"), "No space left on device");
    struct stat status {};
    ASSERT_EQ(stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST_F(AtomicFileWriter, NamedPipeIsWrittenInPlace)
{
    const std::string pipe = scratch / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for writing blocks until a reader opens it, so the reader must run on another
    // thread.
    std::thread reader([&] { received = file_text(pipe); });
    const std::string problem = write_file_atomically(pipe, "through the pipe\n");
    reader.join();
    EXPECT_EQ(problem, "");
    EXPECT_EQ(received, "through the pipe\n");
    struct stat status {};
    // lstat shows the pipe is still a FIFO, not replaced by a regular file.
    ASSERT_EQ(lstat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Identity goes through ./, symbolic and hard links; equal contents are not enough, and a missing
// file is never the same even as itself.
TEST_F(AtomicFileWriter, SameExistingFileSeesThroughNamesAndLinks)
{
    const std::string design = scratch.write("d.toml", "design\n");
    const std::string other = scratch.write("e.toml", "design\n");
    symlink("d.toml", (scratch / "link.toml").c_str());
    link(design.c_str(), (scratch / "hard.toml").c_str());
    EXPECT_TRUE(same_existing_file(design, design));
    EXPECT_TRUE(same_existing_file(scratch / "./d.toml", design));
    EXPECT_TRUE(same_existing_file(scratch / "link.toml", design));
    EXPECT_TRUE(same_existing_file(scratch / "hard.toml", design));
    EXPECT_FALSE(same_existing_file(other, design));
    EXPECT_FALSE(same_existing_file(scratch / "missing.toml", scratch / "missing.toml"));
}

// The process's own standard output, redirected to a log with "> log" or
// ">> log" and named as an output file, is written as the stream: what the
// log held before stays, whatever the name.
class StandardStreamNames : public ::testing::TestWithParam<std::pair<std::string, bool>> {};

TEST_P(StandardStreamNames, AreWrittenAsTheStreamNeverReplaced)
{
    ScratchDirectory scratch;
    const auto& [name, append] = GetParam();
    const std::string log = scratch.write("log", "earlier lines\n");
    // Flushes first so buffered test output does not land in the log.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int descriptor = open(log.c_str(), O_WRONLY | (append ? O_APPEND : 0));
    ASSERT_GE(descriptor, 0);
    // Without O_APPEND the offset starts at 0; the seek puts it after the earlier lines, as a
    // stream already written to would be.
    if (!append) lseek(descriptor, 0, SEEK_END);
    dup2(descriptor, STDOUT_FILENO);
    close(descriptor);
    // The "log" case passes the log's own path instead of a descriptor name.
    const std::string checked = check_output_file(name == "log" ? log : name);
    const std::string written = write_file_atomically(name == "log" ? log : name, "{\"json\": 1}\n");
    // Descriptor 1 is restored before any EXPECT prints to it.
    dup2(saved, STDOUT_FILENO);
    close(saved);
    EXPECT_EQ(checked, "");
    EXPECT_EQ(written, "");
    // The earlier lines survive, so the text went through the stream rather than replacing the
    // file.
    EXPECT_EQ(file_text(log), "earlier lines\n{\"json\": 1}\n");
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"log"});
}

// /proc/self/fd/1 and /dev/fd/1 both name descriptor 1, tried here with and without append.
INSTANTIATE_TEST_SUITE_P(Names, StandardStreamNames,
                         ::testing::Values(std::pair<std::string, bool>{"/dev/stdout", false},
                                           std::pair<std::string, bool>{"/dev/stdout", true},
                                           std::pair<std::string, bool>{"/proc/self/fd/1", true},
                                           std::pair<std::string, bool>{"/dev/fd/1", false},
                                           std::pair<std::string, bool>{"log", true}));

} // namespace
} // namespace trialsim
