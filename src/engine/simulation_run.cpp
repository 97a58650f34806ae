/*
 * Runs a whole simulation of a design. It draws the generator's first value, refuses designs it
 * cannot simulate, allocates all storage up front, prepares each statistic's boundaries and then
 * runs the replicates. They run one after another on this thread, or through
 * run_parallel_replicates when the method is 1 to 4 and the fast computation is chosen. Either
 * way, each replicate's outcome goes, in replicate order, through one receiver that adds it to the
 * results, passes no-entry messages on and reports progress. The run changes design.seed,
 * cumulative_error and upper_boundary and advances the generator.
 */
#include "engine/simulation_run.h"

#include <memory>
#include <new>

#include "boundaries/boundary_update.h"
#include "design/allocation_ratio.h"
#include "design/event_analyses.h"
#include "design/sample_size.h"
#include "design/trial_design.h"
#include "engine/asymptotic_variance.h"
#include "engine/boundary_preparation.h"
#include "engine/crossover_check.h"
#include "engine/expected_event_times.h"
#include "engine/operating_characteristics.h"
#include "engine/parallel_replicates.h"
#include "engine/replicate.h"
#include "engine/run_observer.h"
#include "engine/run_services.h"
#include "numerics/subtractive_generator.h"
#include "engine/trial_generator.h"

namespace trialsim {

namespace {

constexpr int beep_frequency_hz = 700;
constexpr int beep_duration_ms = 400;

void add_outcome(const ReplicateOutcome& outcome, int replicate, int num_statistics, SimulationResults& results,
                 MessageSink& messages)
{
    // Each empty analysis yields one no_entry message tagged with the replicate, sent before the
    // counts are added.
    for (int e = 1; e <= outcome.empty_count; ++e)
        messages.message({RunMessageKind::no_entry, outcome.empty_times[e], replicate});
    for (int i = 1; i <= num_statistics; ++i) {
        if (outcome.rejected[i]) ++results.rejections[i];
        // The sum covers every stopped statistic, whether it rejected or not.
        if (outcome.stopped[i]) results.stop_time_sum[i] = results.stop_time_sum[i] + outcome.stop_time[i];
    }
    add_replicate(outcome, num_statistics, results.tally);
}

void add_looks(const EventDrivenLooks& looks, int num_analyses, SimulationResults& results)
{
    // Each call appends one time per analysis, so look_times[k] ends with one entry per replicate,
    // in replicate order.
    for (int k = 1; k <= num_analyses; ++k) {
        const auto at = static_cast<std::size_t>(k);
        results.look_times[at].push_back(looks.times[at]);
        results.look_events_sum[at] += looks.events[at];
    }
}

/// Passes what the run tells on to the run's observer and keeps each
/// statistic's null variances for the results.
class PreparationRecorder final : public RunObserver {
public:
    // Only references are held, so the observer and the results must outlive the recorder.
    PreparationRecorder(RunObserver& observer, SimulationResults& results) : observer_(observer), results_(results) {}

    void message(const RunMessage& message) override { observer_.message(message); }
    void statistic_prepared(const PreparedStatistic& prepared) override
    {
        // The variances are kept before forwarding, so the results hold them whatever the observer
        // does.
        results_.null_variances[static_cast<std::size_t>(prepared.statistic)] = prepared.null_variances;
        observer_.statistic_prepared(prepared);
    }
    void simulating(int sample_size) override { observer_.simulating(sample_size); }

private:
    RunObserver& observer_;
    SimulationResults& results_;
};

// An empty function counts as never asking.
bool stop_asked(const RunServices& services) { return services.stop_requested && services.stop_requested(); }

// User boundaries stay fixed for every replicate.
void fill_user_boundaries(const TrialDesign& design, int num_analyses, BoundaryTables& tables)
{
    // Every statistic gets the same design.upper_boundary[k] at analysis k.
    for (int i = 1; i <= design.num_statistics; ++i)
        for (int k = 1; k <= num_analyses; ++k) tables.boundary_history[i][k] = design.upper_boundary[k];
}

} // namespace

SimulationResults run_simulation(TrialDesign& design, RunObserver& observer, SubtractiveGenerator& generator,
                                 RunServices& services)
{
    const int method = design.boundary_method;
    const int num_analyses = design.num_analyses;
    const int num_simulations = design.num_simulations;
    const TrialModel model(design);
    SimulationResults results;
    // This copy is taken before the run changes the design; only its num_simulations is patched at
    // the end.
    results.design = design;

    // The generator is copied only when an earlier run had seeded it, so the stream's starting
    // point can be reproduced.
    if (generator.initialised) results.stream_start = generator;
    // The first draw seeds the generator and is thrown away: every run's
    // stream, and so every result, depends on it. It is drawn with a copy of
    // the seed, so that a negative design seed still reseeds at the first
    // replicate's first draw and only then becomes 1.
    int seed_copy = design.seed;
    uniform_random(generator, seed_copy);

    const int sample_size = design_sample_size(design);
    // The refusals are checked in this order, each returning with `simulated` false, after the
    // first draw has already moved the generator.
    if (sample_size > largest_sample_size) {
        results.refused = RunRefusal{RefusalKind::too_many_subjects};
        return results;
    }
    if (!event_analyses_fit(design, sample_size)) {
        results.refused = RunRefusal{RefusalKind::event_analyses_misfit};
        return results;
    }
    if (!allocation_fills_both_groups(design, sample_size)) {
        results.refused = RunRefusal{RefusalKind::empty_group};
        return results;
    }
    if (const auto refusal = unending_crossover_refusal(model)) {
        results.refused = refusal;
        return results;
    }
    // The storage of every trial and worker, sized for the design's trials:
    // allocated here, once per run and never inside the replicate loop, so
    // that a run the machine cannot hold is refused before anything is
    // prepared.
    const bool reference = services.options.reference || !parallel_replicates_cover(method);
    std::unique_ptr<ReplicateWorkspace> workspace;
    std::shared_ptr<ParallelStorage> storage;
    try {
        // On the parallel path the workspace is sized 0, because only its tables are used: they
        // become the loop's starting tables.
        workspace = std::make_unique<ReplicateWorkspace>(reference ? sample_size : 0);
        if (!reference)
            storage = allocate_parallel_storage(sample_size,
                                                replicate_thread_count(services.options.threads, num_simulations));
    } catch (const std::bad_alloc&) {
        results.refused = RunRefusal{RefusalKind::storage_refused};
        return results;
    }
    results.simulated = true;
    results.sample_size = sample_size;

    const VarianceCurves curves{model.baseline, model.treatment_censoring, model.control_censoring,
                                variance_allocation(treatment_share(design))};
    AnalysisArray information_times = design.analysis_times;
    // For event-driven analyses the information scale is the expected event times rather than the
    // design's analysis times.
    if (design.event_driven == 1) expected_event_times(design, model, sample_size, num_analyses, information_times);
    PreparationRecorder recorder(observer, results);
    prepare_boundaries(design, method, num_analyses, information_times, curves, recorder);

    // The user boundaries are filled in after preparation, into the tables that both loops start
    // from.
    if (method == method_user) fill_user_boundaries(design, num_analyses, workspace->tables);
    observer.simulating(sample_size);

    const ReplicateRule rule{&design, make_boundary_rule(design, method, num_analyses), sample_size};
    const auto receive = [&](const ReplicateOutcome& outcome, int r) {
        add_outcome(outcome, r, design.num_statistics, results, observer);
        if (design.event_driven == 1) add_looks(outcome.looks, num_analyses, results);
        if (services.progress) services.progress(r, num_simulations);
    };
    // `done` stays num_simulations unless a stop lowers it.
    int done = num_simulations;
    if (reference) {
        ReplicateOutcome outcome;
        for (int r = 1; r <= num_simulations; ++r) {
            generate_trial(sample_size, workspace->sample, design.seed, generator, model, services.diagnostics);
            evaluate_replicate(rule, *workspace, design.cumulative_error, design.upper_boundary, services.diagnostics,
                               outcome);
            receive(outcome, r);
            // A stop is only asked after a replicate and never after the last one, so at least one
            // replicate runs; a stop after r = 3 of 100 leaves done = 3.
            if (r < num_simulations && stop_asked(services)) {
                done = r;
                break;
            }
        }
    } else {
        const ReplicateLoop loop{
            &design, &generator, &model, &rule, &workspace->tables, &services.diagnostics, services.stop_requested};
        done = run_parallel_replicates(loop, num_simulations, *storage, receive);
    }

    // The beep sounds even when the run was stopped early.
    if (services.beep) services.beep(beep_frequency_hz, beep_duration_ms);
    results.replicates_done = done;
    // num_simulations becomes the replicates done, e.g. 3 rather than 100.
    results.design.num_simulations = done; // the results are those of the replicates done
    return results;
}

} // namespace trialsim
