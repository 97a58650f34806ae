#pragma once
// Drawing the charts of a results or sweep file into files, for
// `trialsim-batch plot`. It runs in a program of its own (trialsim-batch-plot)
// that the tool starts: Qt is loaded only by the command that draws, and the
// tool's other commands start as fast as before.

#include <string>

#include "batch/command.h"

namespace trialsim::batch {

struct PlotRequest {
    std::string input_path;
    std::string output_dir;
    std::string format; // "png", "svg" or "pdf"
};

/// Reads the file, checks every output file, then draws each chart on Qt's
/// offscreen platform and writes it; lists the files written on `out`.
/// Returns the tool's exit status.
int draw_plot(const PlotRequest& request, CommandStreams streams);

} // namespace trialsim::batch
