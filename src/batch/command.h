#pragma once
// Each trialsim-batch subcommand registers itself on the CLI11 application and
// reports its outcome through an exit status: 0 success, 1 output that could
// not be written, 2 bad input, 3 input that was read but on which the
// computation was refused (a design that the run does not simulate,
// boundaries that cannot be printed).

#include <iosfwd>

namespace CLI {
class App;
}

namespace trialsim {
class DescriptorStream;
}

namespace trialsim::batch {

inline constexpr int exit_ok = 0;
inline constexpr int exit_write_failed = 1;
inline constexpr int exit_bad_input = 2;
inline constexpr int exit_refused = 3;

struct CommandStreams {
    std::ostream& out;
    std::ostream& err;
};

/// Parses the command line (argv[0] the program name) and runs the chosen
/// subcommand; returns the exit status.
int run_batch(int argc, const char* const* argv, CommandStreams streams, bool show_progress);

/// Closes the tool's standard output. When it has not taken all of the
/// output (a full disk, a closed descriptor, a failed close), says so in one
/// line on `err` and returns exit_write_failed; otherwise returns `status`.
int close_standard_output(DescriptorStream& out, std::ostream& err, int status);

/// Adds "bounds": the boundary calculator over the boundary-update routines.
void add_bounds_command(CLI::App& app, CommandStreams streams, int& status);

/// Adds "run": confirms a design file through the input dialogs, simulates it
/// and prints the report. Progress goes to `streams.err` when `show_progress`.
void add_run_command(CLI::App& app, CommandStreams streams, bool show_progress, int& status);

/// Adds "plot": the charts of a results or sweep file as PNG, SVG or PDF
/// files, drawn on Qt's offscreen platform. Built with the desktop program's Qt.
void add_plot_command(CLI::App& app, CommandStreams streams, int& status);

/// Adds "sweep": simulates a design at every point of a grid of its keys'
/// values, or writes the points as design files or as a Slurm job array.
void add_sweep_command(CLI::App& app, CommandStreams streams, bool show_progress, int& status);

/// Adds "collect": joins the results of a sweep's Slurm job.
void add_collect_command(CLI::App& app, CommandStreams streams, int& status);

/// Adds "size": the smallest sample size whose power reaches a target.
void add_size_command(CLI::App& app, CommandStreams streams, bool show_progress, int& status);

/// Adds "default": prints the default design as a design file.
void add_default_command(CLI::App& app, CommandStreams streams, int& status);

} // namespace trialsim::batch
