#include <CLI/CLI.hpp>

#include "batch/command.h"

namespace trialsim::batch {

int run_batch(int argc, const char* const* argv, CommandStreams streams, bool show_progress)
{
    CLI::App app{"trialsim-batch: group sequential survival trial designs without the desktop program"};
    app.require_subcommand(1);

    int status = exit_ok;
    add_bounds_command(app, streams, status);
    add_run_command(app, streams, show_progress, status);
    add_default_command(app, streams, status);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests are parse "errors" that exit 0.
        return app.exit(e, streams.out, streams.err) == 0 ? exit_ok : exit_bad_input;
    }
    return status;
}

} // namespace trialsim::batch
