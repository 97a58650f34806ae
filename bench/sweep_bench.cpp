// A sweep as a user starts it: nine points of the default design (accrual
// rate 200 to 400 by 25), 1000 replicates each, on two threads; wall time per
// sweep and the processor time of all threads together.

#include <benchmark/benchmark.h>

#include <string>
#include <variant>
#include <vector>

#include "design/default_design.h"
#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "sweep/design_contents.h"
#include "sweep/sweep_grid.h"
#include "sweep/sweep_run.h"
#include "sweep/variation.h"

namespace trialsim::bench {

namespace {

void default_design_sweep(benchmark::State& state)
{
    TrialDesign design;
    load_default_design(design);
    DesignFileContents base = design_file_contents(design);
    for (DesignFileEntry& entry : base.entries)
        if (entry.field->name == "num_simulations") entry.text = std::to_string(state.range(0));
    const auto variations = parse_variations({"accrual_rate=200:400:25"});
    const SweepGrid grid = build_sweep_grid(base, std::get<std::vector<Variation>>(variations));
    SweepRunOptions options;
    options.threads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const SweepOutcome outcome = run_sweep(grid, options);
        benchmark::DoNotOptimize(outcome.results.data());
    }
    state.counters["points"] = static_cast<double>(grid.points.size());
}

} // namespace

BENCHMARK(default_design_sweep)->Args({1000, 2})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace trialsim::bench
