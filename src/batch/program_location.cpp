/*
 * Finds the running program's own path, and the path of a companion program installed beside it or
 * in a libexec folder relative to it. program_path prefers /proc/self/exe. When that link cannot
 * be read, it resolves argv[0] as a shell would, which needs remember_program_name to have been
 * called first.
 */
#include "batch/program_location.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

#ifndef TRIALSIM_LIBEXEC_FROM_BIN
// The path from the program's folder to its libexec folder; a build may define another.
#define TRIALSIM_LIBEXEC_FROM_BIN "../libexec/trialsim"
#endif

namespace trialsim::batch {

namespace {

std::string& remembered_name()
{
    static std::string name;
    return name;
}

bool is_executable_file(const std::filesystem::path& path)
{
    std::error_code error;
    // access with X_OK checks execute permission for the process's real user and group.
    return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

// argv[0] as a shell would have found it: a name with a slash is a path
// from the working folder, a bare name was looked up in PATH.
std::filesystem::path path_from_name(const std::string& name)
{
    std::error_code error;
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return std::filesystem::absolute(name, error);
    const char* search = std::getenv("PATH");
    if (search == nullptr) return {};
    std::string_view folders = search;
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        const std::filesystem::path candidate =
            std::filesystem::absolute(std::filesystem::path(folder.empty() ? "." : folder) / name, error);
        if (is_executable_file(candidate)) return candidate;
        if (colon == std::string_view::npos) break;
        folders.remove_prefix(colon + 1);
    }
    return {};
}

} // namespace

void remember_program_name(const char* argv0) { remembered_name() = argv0 == nullptr ? "" : argv0; }

std::filesystem::path program_path()
{
    std::error_code error;
    // On Linux this link names the running executable even when argv[0] does not.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) return self;
    self = path_from_name(remembered_name());
    if (self.empty()) return self;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(self, error);
    return error ? self : resolved;
}

std::string companion_program_path(const std::string& name)
{
    const std::filesystem::path folder = program_path().parent_path();
    const std::vector<std::filesystem::path> candidates{folder / name,
                                                        (folder / TRIALSIM_LIBEXEC_FROM_BIN / name).lexically_normal()};
    for (const std::filesystem::path& candidate : candidates)
        if (is_executable_file(candidate)) return candidate.string();
    // When no candidate is executable, the first candidate is returned so that the failure names a
    // real location. With no known folder, the bare name is returned, which execve takes relative
    // to the working folder.
    return folder.empty() ? name : candidates.front().string();
}

} // namespace trialsim::batch
