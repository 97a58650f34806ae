#pragma once
// One design file simulated exactly as `trialsim-batch run` simulates it: read
// from its text, confirmed through the dialogs, run from its own seed with a
// fresh generator. Every point of a sweep and of a sample-size search starts
// from the same seed, so that the points share their random numbers.

#include <functional>
#include <string>

#include "results/run_results.h"

namespace trialsim
{

class DiagnosticSink;

struct PointRunOptions {
    int threads = 0;                       // as run's --threads
    DiagnosticSink* diagnostics = nullptr; // none: the lines are dropped
    std::function<void(int done, int total)> progress;
    std::function<bool()> stop_requested; // true ends the run; the point then counts as not simulated
};

struct PointRun {
    bool simulated = false;
    std::string refusal; // why not, when not simulated
    RunResults results;
};

PointRun simulate_design_text(const std::string& design_text, const PointRunOptions& options);

} // namespace trialsim
