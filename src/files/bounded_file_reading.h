#pragma once
// Reading a small input file whole, with a limit checked before the reading:
// a path to a huge file or to /dev/zero must not fill the memory first.

#include <cstddef>
#include <string>

namespace trialsim {

enum class FileReadFailure { none, cannot_open, directory, cannot_read, too_large };

struct FileReading {
    std::string text;
    FileReadFailure failure = FileReadFailure::none;
    int error = 0; // errno of a failed open or read
};

/// The whole file at `path` if it holds at most `limit` bytes. A regular
/// file is measured before it is read; a device or pipe is read until more
/// than `limit` bytes have come.
FileReading read_bounded_file(const std::string& path, std::size_t limit);

} // namespace trialsim
