#pragma once
// Runs a check as a user without privileges, so that a directory without
// write permission refuses it even when the tests run as root (as they do in
// CI containers), where permissions are not checked at all.

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace trialsim::testing {

inline constexpr uid_t nobody = 65534;

/// The value `check` returns (0 to 255), run in this process when it has no
/// privileges, otherwise in a child process that first becomes `nobody`;
/// -1 when that child could not be made.
inline int run_unprivileged(const std::function<int()>& check)
{
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(255);
        ::_exit(check());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace trialsim::testing
