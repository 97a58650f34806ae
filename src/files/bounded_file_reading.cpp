/*
 * Opens the path read-only and refuses a directory, or a regular file whose size already exceeds
 * the limit. Otherwise it reads in 64 KiB chunks until end of file or until more than the limit
 * has come. Every failure goes through failed(), which keeps the kind and the errno, and the
 * descriptor is closed whatever read_open_file returns.
 */
#include "files/bounded_file_reading.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trialsim {

namespace {

FileReading failed(FileReadFailure failure, int error = 0)
{
    FileReading reading;
    reading.failure = failure;
    reading.error = error;
    return reading;
}

// Reads until the end or until one byte more than `limit` has come.
FileReading read_at_most(int descriptor, std::size_t limit)
{
    FileReading reading;
    char chunk[64 * 1024];
    // The loop goes on while the text holds at most limit bytes, so it stops at limit + 1 or more.
    // With limit 10, a first read of 11 bytes ends it as too_large.
    while (reading.text.size() <= limit) {
        const ssize_t got = read(descriptor, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failed(FileReadFailure::cannot_read, errno);
        }
        if (got == 0) return reading;
        reading.text.append(chunk, static_cast<std::size_t>(got));
    }
    return failed(FileReadFailure::too_large);
}

FileReading read_open_file(int descriptor, std::size_t limit)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return failed(FileReadFailure::cannot_read, errno);
    if (S_ISDIR(status.st_mode)) return failed(FileReadFailure::directory);
    // Only a regular file's st_size is used; a device or pipe goes on to the bounded read, which
    // counts the bytes as they come.
    if (S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) > limit)
        return failed(FileReadFailure::too_large);
    return read_at_most(descriptor, limit);
}

} // namespace

FileReading read_bounded_file(const std::string& path, std::size_t limit)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return failed(errno == EISDIR ? FileReadFailure::directory : FileReadFailure::cannot_open, errno);
    FileReading reading = read_open_file(descriptor, limit);
    close(descriptor);
    return reading;
}

} // namespace trialsim
