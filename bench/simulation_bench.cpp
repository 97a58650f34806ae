// Whole simulation runs, as a user starts them: wall time per run.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_designs.h"
#include "engine/run_services.h"
#include "engine/simulation_run.h"
#include "engine/subtractive_generator.h"
#include "report/diagnostics.h"
#include "report/simulation_report.h"

namespace trialsim::bench {

namespace {

void run_design(benchmark::State& state, TrialDesign (*make)(int))
{
    const int replicates = static_cast<int>(state.range(0));
    auto report = std::make_unique<SimulationReport>();
    NullDiagnostics diagnostics;
    RunServices services{diagnostics, {}, {}};
    for (auto _ : state) {
        TrialDesign design = make(replicates);
        SubtractiveGenerator generator;
        run_simulation(design, *report, generator, services);
        benchmark::DoNotOptimize(report->line_count);
    }
    state.counters["replicates/s"] =
        benchmark::Counter(static_cast<double>(replicates) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void default_design_run(benchmark::State& state) { run_design(state, default_design); }
void large_design_run(benchmark::State& state) { run_design(state, large_design); }

} // namespace

BENCHMARK(default_design_run)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(large_design_run)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace trialsim::bench
