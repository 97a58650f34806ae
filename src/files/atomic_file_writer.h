#pragma once
// Output files named by the user. A regular file is written to a temporary
// file of a unique name in its own directory, which then replaces it in one
// rename: a reader, a crash or a full disk never leaves a half-written file,
// and any other file in the directory is left alone. An existing file keeps
// its permission bits (and its owner and group where the system allows). A
// symbolic link is followed, and its final target is the file written. A
// device or pipe (/dev/stdout, a named pipe) cannot be replaced: it is written
// directly. The process's own standard output or error, under any name
// (/dev/stdout, /proc/self/fd/1, the file it is redirected to), is written
// as the stream it is, at its offset, never replaced. A directory is refused.
//
// Each function returns an empty string on success, otherwise the reason as a
// short phrase without the path, e.g. "No space left on device".

#include <string>
#include <string_view>

namespace trialsim {

/// What would stop `write_file_atomically(path, ...)` that can be seen before
/// the contents exist: a directory, a missing or unwritable directory, a
/// link loop. Creates nothing. Lets a long computation refuse its output
/// file first rather than after the work.
std::string check_output_file(const std::string& path);

/// Writes `contents` as the whole file at `path` (see above). On failure an
/// existing file keeps its old contents and no temporary file remains.
std::string write_file_atomically(const std::string& path, std::string_view contents);

/// Whether both paths name one existing file (after following links), e.g.
/// an output file that is the tool's own input.
bool same_existing_file(const std::string& first, const std::string& second);

/// Whether `path` names the file that the process's standard output goes to,
/// under any name (/dev/stdout, /proc/self/fd/1, the file that ">" or ">>"
/// sends it to, the terminal's own device), compared by device and inode.
/// The null device is never it: what goes there twice is lost only once.
bool is_standard_output(const std::string& path);

} // namespace trialsim
