#include "sweep/sweep_run.h"

#include "results/results_saving.h"
#include "sweep/point_run.h"

namespace trialsim
{

SweepOutcome run_sweep(const SweepGrid& grid, const SweepRunOptions& options)
{
    SweepOutcome outcome;
    const int points = static_cast<int>(grid.points.size());
    for (int p = 0; p < points; ++p) {
        PointRunOptions point_options{options.threads, options.diagnostics, nullptr, options.stop_requested};
        if (options.progress)
            point_options.progress = [&, p](int done, int total) {
                options.progress(p + 1, points, done, total);
            };
        const PointRun run =
            simulate_design_text(grid.points[static_cast<std::size_t>(p)].design_text, point_options);
        if (!run.simulated) {
            outcome.failed_point = p + 1;
            outcome.refusal = run.refusal;
            return outcome;
        }
        outcome.results.push_back(results_text(run.results, ResultsFormat::json));
    }
    return outcome;
}

} // namespace trialsim
