#include <CLI/CLI.hpp>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/program_location.h"

extern char** environ;

namespace trialsim::batch {

namespace {

constexpr const char* plot_program = "trialsim-batch-plot";

struct PlotOptions {
    std::string input_path;
    std::string output_dir;
    std::string format = "png";
};

// Runs the drawing program on the same standard output and error and
// returns its exit status.
int start_drawing(const PlotOptions& options, std::ostream& out, std::ostream& err)
{
    const std::string program = companion_program_path(plot_program);
    std::vector<std::string> words{program, options.input_path, options.output_dir, options.format};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    out.flush();
    err.flush();
    pid_t child = 0;
    if (const int error = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ); error != 0) {
        err << "trialsim-batch plot: cannot start " << program << ": " << std::strerror(error) << '\n';
        return exit_write_failed;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return exit_write_failed;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    err << "trialsim-batch plot: " << program << " ended without a status\n";
    return exit_write_failed;
}

int plot(PlotOptions options, CommandStreams streams)
{
    std::string format = options.format;
    std::transform(format.begin(), format.end(), format.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (format != "png" && format != "svg" && format != "pdf") {
        streams.err << "trialsim-batch plot: --format: \"" << options.format << "\" is not png, svg or pdf\n";
        return exit_bad_input;
    }
    options.format = format;
    return start_drawing(options, streams.out, streams.err);
}

} // namespace

void add_plot_command(CLI::App& app, CommandStreams streams, int& status)
{
    auto options = std::make_shared<PlotOptions>();
    CLI::App* command = app.add_subcommand(
        "plot", "Draw the charts of a results file (boundaries, stopping probabilities, stopping times) or the "
                "power curve of a sweep file; needs no display");
    command->add_option("results", options->input_path, "A results file of 'run --json', or a sweep file")
        ->required();
    command->add_option("--output-dir", options->output_dir, "Directory for the charts; made when missing")
        ->required();
    command
        ->add_option("--format", options->format,
                     "png (default), svg or pdf. The files are boundaries, stopping-probabilities and "
                     "stopping-times, or power-curve for a sweep, each with the format's extension")
        ->type_name("FORMAT");
    command->callback([options, streams, &status] { status = plot(*options, streams); });
}

} // namespace trialsim::batch
