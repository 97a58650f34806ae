#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "batch/command.h"
#include "batch/kernels_option.h"
#include "batch/program_location.h"
#include "results/program_version.h"

namespace trialsim::batch {

namespace {

std::string subcommand_names(CLI::App& app)
{
    std::string names;
    const auto subcommands = app.get_subcommands([](const CLI::App*) { return true; });
    for (std::size_t i = 0; i < subcommands.size(); ++i)
        names += (i == 0 ? "" : i + 1 == subcommands.size() ? " or " : ", ") + subcommands[i]->get_name();
    return names;
}

// The tool takes no value before its command but that of --kernels, so the
// first other word that is no option is the command. CLI11 would only say
// that a command is required.
std::optional<std::string> unknown_command(CLI::App& app, int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--kernels") ++i; // the only option before the command with a value of its own
        if (word.starts_with('-')) continue;
        const auto named = app.get_subcommands([word](const CLI::App* command) { return command->get_name() == word; });
        if (named.empty()) return std::string(word);
        return std::nullopt;
    }
    return std::nullopt;
}

bool asks_for_help_or_version(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help" || word == "-h" || word == "--version") return true;
    }
    return false;
}

// One line, naming the command that was being read.
std::string one_line_failure(const CLI::App* app, const CLI::Error& error)
{
    std::string line = app->get_name();
    for (const CLI::App* command : app->get_subcommands()) line += " " + command->get_name();
    return line + ": " + error.what() + "; see --help\n";
}

} // namespace

int run_batch(int argc, const char* const* argv, CommandStreams streams, bool show_progress)
{
    if (argc > 0) remember_program_name(argv[0]);
    CLI::App app{"trialsim-batch: group sequential survival trial designs without the desktop program",
                 "trialsim-batch"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "trialsim-batch " + std::string(program_version()),
                         "Print the program's version (the one the results files carry) and exit");
    app.failure_message(one_line_failure);
    app.footer("Exit status: 0 done, 1 the output could not be written, 2 bad input, 3 a design that the run "
               "does not "
               "simulate or a boundary table that cannot be printed. Errors are one line each on "
               "standard error.");

    // Help and the version are had whatever the environment holds.
    if (const auto refusal = kernels_variable_refusal(); refusal && !asks_for_help_or_version(argc, argv)) {
        streams.err << "trialsim-batch: " << *refusal << "\n";
        return exit_bad_input;
    }
    add_kernels_option(app);

    int status = exit_ok;
    add_bounds_command(app, streams, status);
    add_run_command(app, streams, show_progress, status);
    add_default_command(app, streams, status);
    add_sweep_command(app, streams, show_progress, status);
    add_size_command(app, streams, show_progress, status);
    add_collect_command(app, streams, status);
#ifdef TRIALSIM_BATCH_PLOT
    add_plot_command(app, streams, status);
#endif

    if (const auto command = unknown_command(app, argc, argv)) {
        streams.err << "trialsim-batch: unknown command '" << *command << "' (" << subcommand_names(app)
                    << "; see --help)\n";
        return exit_bad_input;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests are parse "errors" that exit 0.
        return app.exit(e, streams.out, streams.err) == 0 ? exit_ok : exit_bad_input;
    }
    return status;
}

} // namespace trialsim::batch
