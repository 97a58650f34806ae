#pragma once
// A sweep's points simulated one after the other on this machine, each as
// `trialsim-batch run` of its design file with `--json` would simulate it,
// from the design its point was confirmed into.

#include <functional>
#include <string>
#include <vector>

#include "results/run_results.h"
#include "sweep/sweep_grid.h"

namespace trialsim {

class DiagnosticSink;

struct SweepRunOptions {
    int threads = 0;
    DiagnosticSink* diagnostics = nullptr;
    /// After each replicate: the point (from 1), the points, and the point's replicates done and total.
    std::function<void(int point, int points, int done, int total)> progress;
    std::function<bool()> stop_requested;
};

struct SweepOutcome {
    std::vector<RunResults> results; // each point's results (what run --json writes), in order
    int failed_point = 0;            // from 1, when a point was not simulated
    std::string refusal;             // and why
    bool stopped = false;            // the point was not simulated because the sweep was stopped
};

/// Simulates every point of a grid without refused points; stops at the
/// first point that is not simulated.
SweepOutcome run_sweep(const SweepGrid& grid, const SweepRunOptions& options);

} // namespace trialsim
