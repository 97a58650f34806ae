// The stages of one replicate of the large design (7000 subjects, 12
// analyses, 5 statistics), each in its straightforward and its fast form:
// trial generation, the analysis set (cut and sort), the statistics and the
// boundary search.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_designs.h"
#include "boundaries/boundary_search.h"
#include "boundaries/boundary_update.h"
#include "boundaries/sound_boundary.h"
#include "boundaries/use_functions.h"
#include "numerics/kernel_set.h"
#include "boundaries/vector_boundary_search.h"
#include "design/trial_design.h"
#include "engine/analysis_set.h"
#include "engine/event_order.h"
#include "engine/fast_trial_generator.h"
#include "engine/logrank_statistics.h"
#include "engine/ordered_logrank.h"
#include "numerics/subtractive_generator.h"
#include "engine/trial_generator.h"
#include "engine/trial_sample.h"
#include "report/diagnostics.h"

namespace trialsim::bench {

namespace {

constexpr int large_sample = 7000;
constexpr float mid_analysis = 3.5f; // accrual complete, about a third of the subjects with events

// The fixture every stage benchmark starts from: the large design with one replicate, its model
// and one generated 7000-subject trial. Members initialise in declaration order, so design must
// stay above model, which is built from it.
struct LargeTrial {
    TrialDesign design = large_design(1);
    TrialModel model{design};
    SubtractiveGenerator generator;
    // Sized for the largest trial the engine supports and kept on the heap.
    std::unique_ptr<TrialSample> sample = std::make_unique<TrialSample>(largest_sample_size);
    NullDiagnostics diagnostics;

    // Generating here means the benchmarks that do not regenerate already have a sample to cut at
    // the analysis time.
    LargeTrial() { generate_trial(large_sample, *sample, design.seed, generator, model, diagnostics); }
};

void generation(benchmark::State& state)
{
    LargeTrial trial;
    for (auto _ : state) {
        // Each iteration overwrites the same sample from the same seed. DoNotOptimize on one event
        // time keeps the writes from being dropped.
        generate_trial(large_sample, *trial.sample, trial.design.seed, trial.generator, trial.model, trial.diagnostics);
        benchmark::DoNotOptimize(trial.sample->event_times[1]);
    }
}

void generation_fast(benchmark::State& state)
{
    LargeTrial trial;
    // The fast model is derived once from the reference model, outside the loop, so only
    // generation is timed.
    const FastTrialModel fast(trial.model);
    for (auto _ : state) {
        generate_trial_fast(large_sample, *trial.sample, trial.design.seed, trial.generator, fast, trial.diagnostics);
        benchmark::DoNotOptimize(trial.sample->event_times[1]);
    }
}

void cut_and_exchange_sort(benchmark::State& state)
{
    LargeTrial trial;
    auto set = std::make_unique<AnalysisSet>(largest_sample_size);
    for (auto _ : state) {
        // Building the set again on each pass hands the sort unsorted data every time; sorting the
        // set left by the previous pass would time an already sorted input.
        build_analysis_set(*trial.sample, large_sample, mid_analysis, *set);
        sort_analysis_set(*set);
        benchmark::DoNotOptimize(set->observed_times[1]);
    }
}

// Per trial once, then per analysis; the large design looks at about nine
// analyses per replicate on average.
void trial_order(benchmark::State& state)
{
    LargeTrial trial;
    auto scratch = std::make_unique<EventOrderScratch>();
    for (auto _ : state) {
        // Only the per-trial preparation is timed here; the per-analysis cut is timed separately,
        // in cut_and_merged_order.
        prepare_event_order(*trial.sample, large_sample, *scratch);
        benchmark::DoNotOptimize(scratch->by_entry.subject[0]);
    }
}

void cut_and_merged_order(benchmark::State& state)
{
    LargeTrial trial;
    auto scratch = std::make_unique<EventOrderScratch>();
    auto order = std::make_unique<EventOrder>();
    // Prepared once, as in a replicate, so the loop times just the per-analysis cut and merge at
    // 3.5.
    prepare_event_order(*trial.sample, large_sample, *scratch);
    for (auto _ : state) {
        order_events(*trial.sample, large_sample, mid_analysis, *scratch, *order);
        benchmark::DoNotOptimize(order->codes[0]);
    }
}

void statistics_reference(benchmark::State& state)
{
    LargeTrial trial;
    auto set = std::make_unique<AnalysisSet>(largest_sample_size);
    // The analysis set is built and sorted before the loop, so only the weighted statistics are
    // timed.
    build_analysis_set(*trial.sample, large_sample, mid_analysis, *set);
    sort_analysis_set(*set);
    LogrankResult result;
    for (auto _ : state) {
        weighted_logrank_statistics(*set, trial.design.num_statistics, trial.design.rho, trial.design.tau, result);
        benchmark::DoNotOptimize(result.z_values[1]);
    }
}

void statistics_ordered(benchmark::State& state)
{
    LargeTrial trial;
    auto scratch = std::make_unique<EventOrderScratch>();
    auto order = std::make_unique<EventOrder>();
    prepare_event_order(*trial.sample, large_sample, *scratch);
    order_events(*trial.sample, large_sample, mid_analysis, *scratch, *order);
    // The plan is made from the five (rho, tau) pairs once, so the loop times the ordered
    // statistics alone.
    const PowerPlan plan = make_power_plan(trial.design.num_statistics, trial.design.rho, trial.design.tau);
    LogrankResult result;
    for (auto _ : state) {
        ordered_logrank_statistics(*order, plan, result);
        benchmark::DoNotOptimize(result.z_values[1]);
    }
}

// The search of the last of 12 equally informative looks with boundaries
// falling from 5 to about 2.3, as the O'Brien-Fleming use function gives.
void search(benchmark::State& state, BoundarySearch search_fn)
{
    AnalysisArray info{};
    AnalysisArray c{};
    for (int i = 1; i <= 12; ++i) {
        // Information grows linearly, 40, 80 and so on up to 480.
        info[i] = 40.0f * static_cast<float>(i);
        // Look 1 gets 5.0, look 6 gets 2.75, look 12 gets 2.525.
        c[i] = 2.3f + 2.7f / static_cast<float>(i);
    }
    AnalysisArray alpha{};
    // All the error is spent at the last look; the earlier entries stay 0.
    alpha[12] = 0.05f;
    for (auto _ : state) {
        // c is not reset inside the loop, so each pass after the first starts from what the
        // previous search left in it; failed is reset on every pass.
        int failed = 0;
        search_fn(12, info, alpha, 2, failed, c);
        benchmark::DoNotOptimize(c[12]);
    }
}

// Adapters that pin a kernel set, so the vector search fits the same BoundarySearch signature as
// search_boundary.
void search_avx2(int k, const AnalysisArray& info, const AnalysisArray& alpha_cum, int sides, int& failed,
                 AnalysisArray& c)
{
    vector_search_boundary(KernelSet::avx2, k, info, alpha_cum, sides, failed, c);
}

void search_avx512(int k, const AnalysisArray& info, const AnalysisArray& alpha_cum, int sides, int& failed,
                   AnalysisArray& c)
{
    vector_search_boundary(KernelSet::avx512, k, info, alpha_cum, sides, failed, c);
}

void search_reference(benchmark::State& state) { search(state, search_boundary); }
void search_vectorised(benchmark::State& state, KernelSet kernel, BoundarySearch search_fn)
{
    // A non-empty refusal means this kernel set cannot run here; the benchmark is skipped with
    // that text and no search runs.
    if (!kernel_set_refusal(kernel).empty()) {
        state.SkipWithError(kernel_set_refusal(kernel).c_str());
        return;
    }
    search(state, search_fn);
}
void search_vectorised_avx2(benchmark::State& state) { search_vectorised(state, KernelSet::avx2, search_avx2); }
void search_vectorised_avx512(benchmark::State& state) { search_vectorised(state, KernelSet::avx512, search_avx512); }

// The boundaries of looks 1..12 of the logrank under the null hypothesis with
// twelve yearly looks (the null variances of the 200-subject design): the
// information stops growing after year 8, where the guard checks every look.
// With and without the guard: the difference is what the guard costs.
void after_follow_up(benchmark::State& state, bool guarded)
{
    // Raw information at the twelve yearly looks: it stops changing after look 9, at 26.22.
    const float observed[] = {0.83f,  3.30f,  7.40f,  12.27f, 17.07f, 21.54f,
                              24.58f, 26.04f, 26.22f, 26.22f, 26.22f, 26.22f};
    AnalysisArray raw{};
    for (int i = 1; i <= 12; ++i) raw[i] = observed[i - 1];
    AnalysisArray v{};
    // Lifted once, outside the loop; v is read only by the searches.
    lifted_information(12, raw, v);
    // Chosen once, so the timing holds no dispatch.
    const BoundarySearch search_fn = fastest_boundary_search();
    for (auto _ : state) {
        // Cleared on every pass, so each pass computes looks 1 to 12 from nothing.
        AnalysisArray c{};
        AnalysisArray alpha{};
        for (int k = 1; k <= 12; ++k) {
            // The information fraction v[k] / v[12] is 1 at the last look.
            alpha[k] = use_function_error(1, 0.05f, v[k] / v[12], 0.0f, v[k], 0.0f);
            int failed = 0;
            search_fn(k, v, alpha, 2, failed, c);
            // The guard runs on the same look right after its search, before look k + 1 reads c.
            if (guarded) keep_boundary_sound(k, v, alpha, 2, failed, c);
        }
        benchmark::DoNotOptimize(c[12]);
    }
}
void search_after_follow_up(benchmark::State& state) { after_follow_up(state, false); }
void guarded_search_after_follow_up(benchmark::State& state) { after_follow_up(state, true); }

} // namespace

BENCHMARK(generation)->Unit(benchmark::kMicrosecond);
BENCHMARK(generation_fast)->Unit(benchmark::kMicrosecond);
BENCHMARK(cut_and_exchange_sort)->Unit(benchmark::kMicrosecond);
BENCHMARK(trial_order)->Unit(benchmark::kMicrosecond);
BENCHMARK(cut_and_merged_order)->Unit(benchmark::kMicrosecond);
BENCHMARK(statistics_reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(statistics_ordered)->Unit(benchmark::kMicrosecond);
BENCHMARK(search_reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(search_vectorised_avx2)->Unit(benchmark::kMicrosecond);
BENCHMARK(search_vectorised_avx512)->Unit(benchmark::kMicrosecond);
BENCHMARK(search_after_follow_up)->Unit(benchmark::kMicrosecond);
BENCHMARK(guarded_search_after_follow_up)->Unit(benchmark::kMicrosecond);

} // namespace trialsim::bench
