#include "files/atomic_file_writer.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/descriptor_stream.h"
#include "files/link_target.h"

namespace trialsim {

namespace {

constexpr const char* directory_refusal = "is a directory";

std::string reason(int error) { return std::strerror(error); }

enum class Writing { create, replace, in_place };

// The file that a path finally names, what is there now and how it is written.
struct Destination {
    std::string path;
    Writing writing = Writing::create;
    struct stat status {};
    int stream = -1; // the process's own standard output or error, written through its descriptor
};

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The process's standard output or error when `status` is the file it goes
// to (/dev/stdout, /proc/self/fd/2, or the file the shell redirected it to);
// -1 otherwise. Such a name is written as the stream, at its offset, so
// that "> log" keeps what came before and ">> log" appends: replacing or
// truncating the file would destroy the rest of the output.
int standard_stream_of(const struct stat& status)
{
    for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream {};
        if (fstat(descriptor, &stream) == 0 && same_file(stream, status)) return descriptor;
    }
    return -1;
}

// A regular file is replaced under the name that its links lead to. Some
// names lead where no path can (/dev/stdout of a deleted file is a link into
// /proc that reads "/tmp/x (deleted)"): when the followed name is not the
// same file, it is written in place like a device.
std::string find_existing(const std::string& path, Destination& destination)
{
    if (S_ISDIR(destination.status.st_mode)) return directory_refusal;
    if (!S_ISREG(destination.status.st_mode)) return {};
    const LinkTarget target = follow_links(path);
    if (target.error != 0) return reason(target.error);
    struct stat status {};
    if (stat(target.path.c_str(), &status) == 0 && same_file(status, destination.status)) {
        destination.path = target.path;
        destination.writing = Writing::replace;
    }
    // Replacing needs only the directory's permission; a file made read-only
    // is refused all the same, as the shell's ">" would refuse it.
    if (access(destination.path.c_str(), W_OK) != 0) return reason(errno);
    return {};
}

std::string find_destination(const std::string& path, Destination& destination)
{
    if (path.empty()) return reason(ENOENT);
    destination.path = path;
    if (stat(path.c_str(), &destination.status) == 0) {
        destination.writing = Writing::in_place;
        destination.stream = standard_stream_of(destination.status);
        if (destination.stream >= 0) return {};
        return find_existing(path, destination);
    }
    if (errno != ENOENT) return reason(errno);
    // Nothing there, or a link to nothing: the file is created where the links lead.
    const LinkTarget target = follow_links(path);
    if (target.error != 0) return reason(target.error);
    destination.path = target.path;
    destination.writing = Writing::create;
    return {};
}

// Different in every call of every process, so that two writers of one file
// never share a temporary file; O_EXCL settles the rare collision.
std::uint64_t next_salt()
{
    static std::atomic<std::uint64_t> calls{0};
    const auto clock = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (static_cast<std::uint64_t>(getpid()) << 40) ^ clock ^ (++calls * 0x9E3779B97F4A7C15ull);
}

// A hidden name beside the file: ".report.txt.5e1f09a3c2d4b688.tmp". The
// name is cut short so that the temporary name stays within NAME_MAX.
std::string temporary_path(const std::string& directory, const std::string& name)
{
    char salt[17];
    std::snprintf(salt, sizeof salt, "%016llx", static_cast<unsigned long long>(next_salt()));
    return (directory == "/" ? "" : directory) + "/." + name.substr(0, 200) + "." + salt + ".tmp";
}

// A new file gets the mode any new file gets (0666 less the umask). A file
// that replaces another is private until it holds its contents and then
// takes the old file's mode: meanwhile the old mode may be stricter.
int create_temporary(const Destination& destination, std::string& path, int& descriptor)
{
    const mode_t mode = destination.writing == Writing::replace ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = temporary_path(directory_of(destination.path), name_of(destination.path));
        descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// The replaced file's owner, group and permission bits, set after the
// writing, which clears the set-group-ID bit. Only the superuser may give a
// file away, so a failed chown is not an error: the file then belongs to the
// user who wrote it, as with any editor's save.
int adopt_attributes(int descriptor, const Destination& destination)
{
    if (destination.writing != Writing::replace) return 0;
    if (fchown(descriptor, destination.status.st_uid, destination.status.st_gid) != 0 &&
        fchown(descriptor, static_cast<uid_t>(-1), destination.status.st_gid) != 0) {
        // Not even the group (of which the writer is no member): the file is the writer's.
    }
    return fchmod(descriptor, destination.status.st_mode & 07777) == 0 ? 0 : errno;
}

// The rename is durable only once the directory is on disk; a failure here
// loses nothing that the rename has not already made visible.
void sync_directory(const std::string& directory)
{
    const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

// The temporary file needs a directory that the user may write.
std::string check_directory(const std::string& directory)
{
    struct stat status {};
    if (stat(directory.c_str(), &status) != 0) return reason(errno);
    if (!S_ISDIR(status.st_mode)) return reason(ENOTDIR);
    if (access(directory.c_str(), W_OK | X_OK) != 0) return reason(errno);
    return {};
}

std::string replace_file(const Destination& destination, std::string_view contents)
{
    const std::string directory = directory_of(destination.path);
    if (std::string problem = check_directory(directory); !problem.empty()) return problem;
    std::string temporary;
    int descriptor = -1;
    if (const int error = create_temporary(destination, temporary, descriptor))
        return "cannot create a temporary file in " + directory + ": " + reason(error);
    int error = write_all(descriptor, contents);
    if (error == 0) error = adopt_attributes(descriptor, destination);
    if (error == 0 && fsync(descriptor) != 0) error = errno;
    if (close(descriptor) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary.c_str(), destination.path.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        return reason(error);
    }
    sync_directory(directory);
    return {};
}

std::string write_in_place(const Destination& destination, std::string_view contents)
{
    if (destination.stream >= 0) {
        const int error = write_all(destination.stream, contents);
        return error == 0 ? std::string() : reason(error);
    }
    const int truncate = S_ISREG(destination.status.st_mode) ? O_TRUNC : 0;
    const int descriptor = open(destination.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | truncate);
    if (descriptor < 0) return reason(errno);
    int error = write_all(descriptor, contents);
    if (close(descriptor) != 0 && error == 0) error = errno;
    return error == 0 ? std::string() : reason(error);
}

} // namespace

std::string check_output_file(const std::string& path)
{
    Destination destination;
    if (std::string problem = find_destination(path, destination); !problem.empty()) return problem;
    if (destination.writing == Writing::in_place)
        return access(destination.path.c_str(), W_OK) == 0 ? std::string() : reason(errno);
    return check_directory(directory_of(destination.path));
}

std::string write_file_atomically(const std::string& path, std::string_view contents)
{
    Destination destination;
    if (std::string problem = find_destination(path, destination); !problem.empty()) return problem;
    // Devices and pipes cannot be renamed over; they take the contents as a stream.
    if (destination.writing == Writing::in_place) return write_in_place(destination, contents);
    return replace_file(destination, contents);
}

bool same_existing_file(const std::string& first, const std::string& second)
{
    struct stat a {};
    struct stat b {};
    return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && same_file(a, b);
}

bool is_standard_output(const std::string& path)
{
    struct stat named {};
    struct stat stream {};
    struct stat null {};
    if (stat(path.c_str(), &named) != 0 || fstat(STDOUT_FILENO, &stream) != 0) return false;
    if (!same_file(named, stream)) return false;
    return stat("/dev/null", &null) != 0 || !same_file(named, null);
}

} // namespace trialsim
