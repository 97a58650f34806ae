#pragma once
// Each trialsim-batch subcommand registers itself on the CLI11 application and
// reports its outcome through an exit status: 0 success, 2 bad input.

#include <iosfwd>

namespace CLI {
class App;
}

namespace trialsim::batch {

inline constexpr int exit_ok = 0;
inline constexpr int exit_bad_input = 2;

struct CommandStreams {
    std::ostream& out;
    std::ostream& err;
};

/// Adds "bounds": the boundary calculator over the boundary-update routines.
void add_bounds_command(CLI::App& app, CommandStreams streams, int& status);

} // namespace trialsim::batch
