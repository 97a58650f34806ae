// Large trials: the logrank design of the largest-design benchmarks (12
// looks, one statistic) at 7000, 20000, 50000 and 100000 subjects, on one
// thread. The counter is the processor time per subject and replicate, which
// stays flat when the engine's cost grows linearly with the trial.
//
//   trialsim_bench --benchmark_filter=large_trial --benchmark_repetitions=3
//     --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//
// gives medians of interleaved runs. The replicates fall as the trials grow,
// so that each size takes seconds, not minutes.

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

void run_large_trial(benchmark::State& state, TrialDesign (*make)(int, int))
{
    const int subjects = static_cast<int>(state.range(0));
    const int replicates = static_cast<int>(state.range(1));
    auto report = std::make_unique<SimulationReport>();
    NullDiagnostics diagnostics;
    RunServices services{diagnostics, {}, {}, {false, 1}};
    for (auto _ : state) {
        TrialDesign design = make(subjects, replicates);
        SubtractiveGenerator generator;
        run_reported_simulation(design, *report, generator, services);
        benchmark::DoNotOptimize(report->line_count);
    }
    // Seconds of processor time per subject and replicate (shown in ns).
    state.counters["per_subject_replicate"] =
        benchmark::Counter(static_cast<double>(subjects) * static_cast<double>(replicates),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Under the design's alternative the larger trials stop at the first looks;
// under the null hypothesis every replicate takes all twelve.
void large_trial_logrank(benchmark::State& state) { run_large_trial(state, logrank_design_of_size); }
void large_trial_logrank_null(benchmark::State& state) { run_large_trial(state, null_logrank_design_of_size); }

} // namespace

BENCHMARK(large_trial_logrank_null)
    ->Args({7000, 200})
    ->Args({20000, 70})
    ->Args({50000, 28})
    ->Args({100000, 14})
    ->ArgNames({"subjects", "replicates"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(large_trial_logrank)
    ->Args({7000, 400})
    ->Args({20000, 140})
    ->Args({50000, 56})
    ->Args({100000, 28})
    ->ArgNames({"subjects", "replicates"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace trialsim::bench
