#pragma once
// One confirmed design simulated exactly as `trialsim-batch run` simulates
// its design file: a copy of the design (a run uses some of its fields as
// working storage) run from its own seed with a fresh generator. Every point
// of a sweep starts from its design's seed, so that the points share their
// random numbers.

#include <functional>
#include <string>

#include "results/run_results.h"

namespace trialsim {

class DiagnosticSink;
struct TrialDesign;

struct PointRunOptions {
    int threads = 0;                       // as run's --threads
    DiagnosticSink* diagnostics = nullptr; // none: the lines are dropped
    std::function<void(int done, int total)> progress;
    std::function<bool()> stop_requested; // true ends the run; the point then counts as not simulated
};

struct PointRun {
    bool simulated = false;
    bool stopped = false; // not simulated because stop_requested ended it
    std::string refusal;  // why not, when not simulated
    RunResults results;
};

PointRun simulate_design(const TrialDesign& design, const PointRunOptions& options);

} // namespace trialsim
