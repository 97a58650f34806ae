#pragma once
// The kernel set of a run, forced by --kernels or TRIALSIM_KERNELS, and
// refused with one line where this machine cannot use it.

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace trialsim::batch {

/// Adds --kernels, which makes the named set the process's before the
/// command runs.
void add_kernels_option(CLI::App& app);

/// What is wrong with the set that TRIALSIM_KERNELS names, as a line without
/// the program's name; none when it is unset or names a usable set.
std::optional<std::string> kernels_variable_refusal();

} // namespace trialsim::batch
