/*
 * Simulates each point of a grid in order and keeps its results. It stops at the first point that
 * is not simulated, recording its number counted from 1, its refusal and whether a stop was
 * requested.
 */
#include "sweep/sweep_run.h"

#include <utility>

#include "sweep/point_run.h"

namespace trialsim {

SweepOutcome run_sweep(const SweepGrid& grid, const SweepRunOptions& options)
{
    SweepOutcome outcome;
    const int points = static_cast<int>(grid.points.size());
    for (int p = 0; p < points; ++p) {
        PointRunOptions point_options{options.threads, options.diagnostics, nullptr, options.stop_requested};
        if (options.progress)
            point_options.progress = [&, p](int done, int total) { options.progress(p + 1, points, done, total); };
        // The design is dereferenced, so the grid must hold no refused point.
        PointRun run = simulate_design(*grid.points[static_cast<std::size_t>(p)].design, point_options);
        if (!run.simulated) {
            outcome.failed_point = p + 1;
            outcome.refusal = run.refusal;
            outcome.stopped = run.stopped;
            return outcome;
        }
        outcome.results.push_back(std::move(run.results));
    }
    return outcome;
}

} // namespace trialsim
