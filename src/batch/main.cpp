// trialsim-batch: the trial simulator's routines without a display.

#include <CLI/CLI.hpp>

#include <iostream>

#include "batch/command.h"

int main(int argc, char** argv)
{
    using namespace trialsim::batch;
    CLI::App app{"trialsim-batch: group sequential survival trial designs without the desktop program"};
    app.require_subcommand(1);

    int status = exit_ok;
    const CommandStreams streams{std::cout, std::cerr};
    add_bounds_command(app, streams, status);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? exit_ok : exit_bad_input;
    }
    return status;
}
