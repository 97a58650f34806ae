#pragma once
// Following a path's symbolic links to the file it finally names, which may
// not exist yet (a dangling link names the file that writing creates).

#include <string>

namespace trialsim {

struct LinkTarget {
    std::string path; // the last path of the chain: no link, or nothing there
    int error = 0;    // errno of a failed look-up (ELOOP for a chain that does not end)
};

/// Follows the links of `path` itself (its directories are left to the
/// system, which follows theirs); a relative link target is taken from the
/// link's directory.
LinkTarget follow_links(const std::string& path);

/// The directory part of `path`: "." for a bare name, "/" for a name in the root.
std::string directory_of(const std::string& path);

/// The part of `path` after its last slash.
std::string name_of(const std::string& path);

} // namespace trialsim
