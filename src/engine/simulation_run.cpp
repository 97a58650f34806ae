#include "engine/simulation_run.h"

#include <memory>
#include <string>

#include "boundaries/boundary_update.h"
#include "design/sample_size.h"
#include "design/trial_design.h"
#include "engine/asymptotic_variance.h"
#include "engine/boundary_preparation.h"
#include "engine/crossover_check.h"
#include "engine/operating_characteristics.h"
#include "engine/parallel_replicates.h"
#include "engine/replicate.h"
#include "engine/run_messages.h"
#include "engine/run_services.h"
#include "numerics/subtractive_generator.h"
#include "engine/trial_generator.h"
#include "report/design_echo.h"
#include "report/free_format.h"
#include "report/results_lines.h"
#include "report/simulation_report.h"

namespace trialsim {

namespace {

constexpr int beep_frequency_hz = 700;
constexpr int beep_duration_ms = 400;

struct Totals {
    RejectionCounts rejections{};
    StatisticArray stop_time_sum{};
};

void add_outcome(const ReplicateOutcome& outcome, int replicate, int num_statistics, Totals& totals,
                 OperatingCharacteristics& tally, RunMessages& messages)
{
    for (int e = 1; e <= outcome.empty_count; ++e) {
        const auto lines = no_entry_lines(outcome.empty_times[e], replicate);
        messages.write_pair(lines[0], lines[1]);
    }
    for (int i = 1; i <= num_statistics; ++i) {
        if (outcome.rejected[i]) ++totals.rejections[i];
        if (outcome.stopped[i]) totals.stop_time_sum[i] = totals.stop_time_sum[i] + outcome.stop_time[i];
    }
    add_replicate(outcome, num_statistics, tally);
}

// The words of the lines a refusal wrote after line `last_before`, on one
// line: the free format's padding collapsed to single blanks.
std::string refusal_words(const SimulationReport& report, int last_before)
{
    std::string words;
    for (int i = last_before + 1; i <= report.line_count; ++i) {
        for (const char c : std::string(report_line(report, i)) + ' ')
            if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
    }
    if (!words.empty()) words.pop_back();  // the blank after the last line
    return words;
}

bool stop_asked(const RunServices& services) { return services.stop_requested && services.stop_requested(); }

// User boundaries stay fixed for every replicate.
void fill_user_boundaries(const TrialDesign& design, int num_analyses, BoundaryTables& tables)
{
    for (int i = 1; i <= design.num_statistics; ++i)
        for (int k = 1; k <= num_analyses; ++k) tables.boundary_history[i][k] = design.upper_boundary[k];
}

} // namespace

SimulationResults run_simulation(TrialDesign& design, SimulationReport& report, SubtractiveGenerator& generator,
                                 RunServices& services)
{
    const int method = design.boundary_method;
    const int num_analyses = design.num_analyses;
    const int num_simulations = design.num_simulations;
    const TrialModel model(design);
    SimulationResults results;
    results.design = design;

    if (generator.initialised) results.stream_start = generator;
    begin_report(report);
    int seed_copy = design.seed;
    uniform_random(generator, seed_copy);
    write_design_echo(report, design);

    const int echo_end = report.line_count;
    const int sample_size = design_sample_size(design);
    if (sample_size > largest_sample_size) {
        append_free_line(report, {"The design accrues more than 7000 subjects (accrual period times accrual rate);"});
        append_free_line(report, {"it is not simulated."});
        results.refusal = refusal_words(report, echo_end);
        return results;
    }
    if (refuse_unending_crossover(model, report)) {
        results.refusal = refusal_words(report, echo_end);
        return results;
    }
    results.simulated = true;
    results.sample_size = sample_size;

    RunMessages messages(report);
    const VarianceCurves curves{model.baseline, model.treatment_censoring, model.control_censoring};
    prepare_boundaries(design, method, num_analyses, curves, report, messages);

    // The workspace holds a whole trial and its analysis set (about 200 kB):
    // on the heap, once per run, never inside the replicate loop.
    auto workspace = std::make_unique<ReplicateWorkspace>();
    if (method == method_user) fill_user_boundaries(design, num_analyses, workspace->tables);
    write_subject_count(report, sample_size);

    const ReplicateRule rule{&design, make_boundary_rule(design, method, num_analyses), sample_size};
    Totals totals;
    const auto receive = [&](const ReplicateOutcome& outcome, int r) {
        add_outcome(outcome, r, design.num_statistics, totals, results.tally, messages);
        if (services.progress) services.progress(r, num_simulations);
    };
    int done = num_simulations;
    if (services.options.reference || !parallel_replicates_cover(method)) {
        ReplicateOutcome outcome;
        for (int r = 1; r <= num_simulations; ++r) {
            generate_trial(sample_size, workspace->sample, design.seed, generator, model, services.diagnostics);
            evaluate_replicate(rule, *workspace, design.cumulative_error, design.upper_boundary,
                               services.diagnostics, outcome);
            receive(outcome, r);
            if (r < num_simulations && stop_asked(services)) {
                done = r;
                break;
            }
        }
    } else {
        const ReplicateLoop loop{&design,
                                 &generator,
                                 &model,
                                 &rule,
                                 &workspace->tables,
                                 &services.diagnostics,
                                 services.stop_requested};
        done = run_parallel_replicates(loop, num_simulations, services.options.threads, receive);
    }

    if (services.beep) services.beep(beep_frequency_hz, beep_duration_ms);
    messages.write_dropped_count();
    if (done < num_simulations) {
        write_stopped_line(report, done, num_simulations);
        results.design.num_simulations = done;  // the results are those of the replicates done
    }
    write_results(report, design, totals.rejections, totals.stop_time_sum, done);
    return results;
}

} // namespace trialsim
