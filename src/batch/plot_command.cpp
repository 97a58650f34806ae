/*
 * Registers the "plot" subcommand. It checks --format case-insensitively, then runs the separate
 * drawing program as a child with the input path, output directory and lowercased format as its
 * three arguments. It waits for the child and turns the way it ended into the tool's exit status.
 * The drawing program is located by companion_program_path, and both streams are flushed before
 * fork. The child writes straight to the same standard output and error. become_drawing ties the
 * child's life to the tool's.
 */
#include <CLI/CLI.hpp>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/program_location.h"

// Passed to execve so that the drawing program inherits the tool's whole environment.
extern char** environ;

namespace trialsim::batch {

namespace {

constexpr const char* plot_program = "trialsim-batch-plot";

struct PlotOptions {
    std::string input_path;
    std::string output_dir;
    // "png" unless --format is given.
    std::string format = "png";
};

// In the child between fork and exec (async-signal-safe calls only): the
// drawing program is ended with the tool, so that killing the tool leaves no
// drawing behind. A parent that is already gone is seen by getppid.
[[noreturn]] void become_drawing(const char* program, char* const* argv, pid_t parent)
{
    // prctl arranges SIGTERM when the parent dies. If the parent died before that took effect, no
    // signal would come, so getppid is compared with the pid taken before fork and the child
    // exits. 127 is the code that ended_status reads as "cannot start".
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
    execve(program, argv, environ);
    // Reached only when execve fails.
    _exit(127);
}

int ended_status(int status, const std::string& program, std::ostream& err)
{
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == 127) {
            err << "trialsim-batch plot: cannot start " << program << '\n';
            return exit_write_failed;
        }
        // Any other exit code is passed through unchanged, e.g. the drawing program's
        // exit_bad_input of 2.
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        const char* name = strsignal(WTERMSIG(status));
        err << "trialsim-batch plot: " << program << " crashed (signal " << WTERMSIG(status) << ", "
            << (name ? name : "unknown") << ")\n";
        return exit_write_failed;
    }
    // Neither a normal exit nor a signal, as waitpid can report for a stopped child.
    err << "trialsim-batch plot: " << program << " ended without a status\n";
    return exit_write_failed;
}

// Runs the drawing program on the same standard output and error and
// returns its exit status.
int start_drawing(const PlotOptions& options, std::ostream& out, std::ostream& err)
{
    const std::string program = companion_program_path(plot_program);
    std::vector<std::string> words{program, options.input_path, options.output_dir, options.format};
    std::vector<char*> argv;
    // argv points into the strings held by words, so words must stay alive and unchanged until
    // execve.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Flushing before fork keeps text buffered in the parent from being written twice, by both
    // processes, or after the child's output.
    out.flush();
    err.flush();
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        err << "trialsim-batch plot: cannot start " << program << ": " << std::strerror(errno) << '\n';
        return exit_write_failed;
    }
    if (child == 0) become_drawing(program.c_str(), argv.data(), parent);
    int status = 0;
    // Retries when a signal interrupts the wait; any other error gives exit_write_failed without a
    // message.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return exit_write_failed;
    return ended_status(status, program, err);
}

int plot(PlotOptions options, CommandStreams streams)
{
    std::string format = options.format;
    // The cast to unsigned char keeps tolower defined for bytes above 127. "PNG" becomes "png".
    std::transform(format.begin(), format.end(), format.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (format != "png" && format != "svg" && format != "pdf") {
        streams.err << "trialsim-batch plot: --format: \"" << options.format << "\" is not png, svg or pdf\n";
        return exit_bad_input;
    }
    // The child is given the lowercase form, which draw_plot checks again.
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
    command->add_option("results", options->input_path, "A results file of 'run --json', or a sweep file")->required();
    command->add_option("--output-dir", options->output_dir, "Directory for the charts; made when missing")->required();
    command
        ->add_option("--format", options->format,
                     "png (default), svg or pdf. The files are boundaries, stopping-probabilities and "
                     "stopping-times, or power-curve for a sweep, each with the format's extension")
        ->type_name("FORMAT");
    command->callback([options, streams, &status] { status = plot(*options, streams); });
}

} // namespace trialsim::batch
