/*
 * Splits paths at their last slash and follows a chain of symbolic links one link at a time with
 * lstat and readlink. It stops at the first path that is not a link or does not exist. A missing
 * file is no error, so a dangling link yields the path that a write would create; any other failed
 * look-up leaves its errno in the result.
 */
#include "files/link_target.h"

#include <cerrno>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace trialsim {

namespace {

// The system's own limit on links followed in one look-up (Linux MAXSYMLINKS).
constexpr int most_links = 40;

// The text of the link at `path`, or nothing with errno set.
bool read_link(const std::string& path, std::string& target)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) return false;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2); // possibly cut short: try again with more room
    }
}

} // namespace

std::string directory_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

LinkTarget follow_links(const std::string& path)
{
    LinkTarget result{path, 0};
    // At most most_links + 1 links are followed, and ELOOP is returned after the last one without
    // looking at where it points.
    for (int links = 0; links <= most_links; ++links) {
        struct stat status {};
        if (lstat(result.path.c_str(), &status) != 0) {
            if (errno != ENOENT) result.error = errno;
            return result;
        }
        if (!S_ISLNK(status.st_mode)) return result;
        std::string target;
        if (!read_link(result.path, target)) {
            result.error = errno;
            return result;
        }
        const bool relative = !target.empty() && target.front() != '/';
        const std::size_t slash = result.path.find_last_of('/');
        // A relative target takes the place of the link's last component: a/b/out pointing to ../x
        // becomes a/b/../x. For a link named without a slash, the target stays as read.
        if (relative && slash != std::string::npos) target = result.path.substr(0, slash + 1) + target;
        result.path = target;
    }
    result.error = ELOOP;
    return result;
}

} // namespace trialsim
