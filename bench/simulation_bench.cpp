// Whole simulation runs, as a user starts them: wall time per run, and the
// processor time of all threads together.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_designs.h"
#include "engine/run_services.h"
#include "numerics/subtractive_generator.h"
#include "report/diagnostics.h"
#include "report/reported_run.h"
#include "report/simulation_report.h"

namespace trialsim::bench {

namespace {

void run_design(benchmark::State& state, TrialDesign (*make)(int), RunOptions options)
{
    const int replicates = static_cast<int>(state.range(0));
    auto report = std::make_unique<SimulationReport>();
    NullDiagnostics diagnostics;
    RunServices services{diagnostics, {}, {}, options};
    for (auto _ : state) {
        TrialDesign design = make(replicates);
        SubtractiveGenerator generator;
        run_reported_simulation(design, *report, generator, services);
        benchmark::DoNotOptimize(report->line_count);
    }
    state.counters["replicates/s"] = benchmark::Counter(
        static_cast<double>(replicates) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The fast computation on as many threads as the processor has cores.
void default_design_run(benchmark::State& state) { run_design(state, default_design, {}); }
void large_design_run(benchmark::State& state) { run_design(state, large_design, {}); }

// The fast computation on a given number of threads.
void default_design_threads(benchmark::State& state)
{
    run_design(state, default_design, {false, static_cast<int>(state.range(1))});
}
void large_design_threads(benchmark::State& state)
{
    run_design(state, large_design, {false, static_cast<int>(state.range(1))});
}

// The largest design with the logrank alone; and the largest design at full
// size (10^4 replicates) on two threads.
void large_logrank_threads(benchmark::State& state)
{
    run_design(state, large_logrank_design, {false, static_cast<int>(state.range(1))});
}
void large_design_full(benchmark::State& state) { large_design_threads(state); }

// The same design with its looks at the events expected by its analysis
// times, to hold against large_logrank_threads.
void large_logrank_events_threads(benchmark::State& state)
{
    run_design(state, large_logrank_event_design, {false, static_cast<int>(state.range(1))});
}

// Twelve yearly looks under the null hypothesis: the looks after follow-up
// has ended are the boundary guard's work.
void null_twelve_years_threads(benchmark::State& state)
{
    run_design(state, null_twelve_years_design, {false, static_cast<int>(state.range(1))});
}

// The straightforward computation the fast one is held to, on fewer
// replicates (the large design takes about 13 ms of processor time per
// replicate this way).
void default_design_reference(benchmark::State& state) { run_design(state, default_design, {true, 1}); }
void large_design_reference(benchmark::State& state) { run_design(state, large_design, {true, 1}); }

} // namespace

BENCHMARK(default_design_run)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(large_design_run)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(default_design_threads)
    ->ArgsProduct({{1000}, {1, 2}})
    ->ArgNames({"replicates", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(large_design_threads)
    ->ArgsProduct({{1000}, {1, 2}})
    ->ArgNames({"replicates", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(large_logrank_threads)
    ->ArgsProduct({{1000}, {1, 2}})
    ->ArgNames({"replicates", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(large_logrank_events_threads)
    ->ArgsProduct({{1000}, {1, 2}})
    ->ArgNames({"replicates", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(large_design_full)
    ->Args({10000, 2})
    ->ArgNames({"replicates", "threads"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(null_twelve_years_threads)
    ->ArgsProduct({{1000}, {1, 2}})
    ->ArgNames({"replicates", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(default_design_reference)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(large_design_reference)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace trialsim::bench
