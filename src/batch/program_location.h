#pragma once
// Where this program lies, for the programs that it starts: the plot
// companion (beside the tool in a build folder, in libexec/trialsim/ when
// installed) and the tool itself as the task of a Slurm job.

#include <filesystem>
#include <string>

namespace trialsim::batch {

/// Keeps argv[0] for program_path(), where /proc is not mounted.
void remember_program_name(const char* argv0);

/// This program's file: the kernel's /proc/self/exe; else argv[0] made
/// absolute, looked up in PATH when it names no folder; empty when neither
/// tells.
std::filesystem::path program_path();

/// The companion program `name`: beside this program, else in the folder that
/// an installation puts it in relative to this program's (libexec/trialsim/
/// beside bin/); when neither holds it, the first candidate, so that the error
/// of starting it names where it was looked for.
std::string companion_program_path(const std::string& name);

} // namespace trialsim::batch
