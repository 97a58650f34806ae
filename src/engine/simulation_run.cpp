#include "engine/simulation_run.h"

#include <cstddef>
#include <memory>
#include <string_view>

#include "boundaries/boundary_update.h"
#include "design/trial_design.h"
#include "engine/asymptotic_variance.h"
#include "engine/boundary_preparation.h"
#include "engine/replicate.h"
#include "engine/run_messages.h"
#include "engine/run_services.h"
#include "engine/subtractive_generator.h"
#include "engine/survival_curve.h"
#include "engine/trial_generator.h"
#include "report/design_echo.h"
#include "report/diagnostics.h"
#include "report/free_format.h"
#include "report/results_lines.h"
#include "report/simulation_report.h"

namespace trialsim {

namespace {

constexpr int beep_frequency_hz = 700;
constexpr int beep_duration_ms = 400;

// The accrual's subject count, or -1 when it exceeds what a trial may hold
// (checked in floating point first, so that no huge product is converted).
int sample_size_of(const TrialDesign& design)
{
    const float subjects = design.accrual_rate * design.accrual_period;
    if (!(subjects < static_cast<float>(largest_sample_size + 1))) return -1;
    return static_cast<int>(subjects);
}

// A subject who crosses over at a time point draws event times from the other
// group's distribution until one lies beyond the point. When fewer than one
// draw in a million can give such a time (none at all when the other group's
// longest time comes before the point), that loop does not end in any useful
// time, so the design is refused before its first trial.
constexpr float smallest_share_beyond_crossover = 1.0e-6f;

// The event time at u of a subject who follows the group's own distribution,
// as the trial generator inverts it: the later, the smaller u.
float event_time_at(const TrialModel& model, bool control, float u, DiagnosticSink& quiet)
{
    if (control) return time_for_survival(model.baseline, u);
    if (model.treatment_by_hazard_ratios)
        return hazard_ratio_time_for_survival(model.hazard_ratio_alternative, u, quiet);
    return time_for_survival(model.alternative, u);
}

// An earlier point at or before point m whose rate crosses every subject
// (every draw is at most 1) takes all subjects who could reach point m.
bool taken_before(const CrossoverPoints& points, int m)
{
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    for (int j = 1; j < m; ++j)
        if (points.rates[at(j)] >= 1.0f && points.times[at(j)] <= points.times[at(m)]) return true;
    return false;
}

// The first point of one direction (control subjects: drop-in) at which a
// subject can cross over but the other group has almost no event time beyond
// the point; 0 when there is none. A rate below 0 never crosses; a rate of 0
// crosses on a draw of exactly 0.
int unending_crossover(const TrialModel& model, bool control)
{
    NullDiagnostics quiet;
    const CrossoverPoints& points = control ? model.dropin : model.dropout;
    const float own_longest = event_time_at(model, control, 0.0f, quiet);
    const float other_rarely = event_time_at(model, !control, smallest_share_beyond_crossover, quiet);
    for (int m = 1; m <= points.count; ++m) {
        const auto at = static_cast<std::size_t>(m);
        const float point = points.times[at];
        const bool can_cross = points.rates[at] >= 0.0f && own_longest > point && !taken_before(points, m);
        if (can_cross && !(other_rarely > point)) return m;
    }
    return 0;
}

// Writes why the design is refused and returns true, when a crossover cannot
// be simulated.
bool refuse_unending_crossover(const TrialModel& model, SimulationReport& report)
{
    for (const bool control : {true, false}) {
        const int m = unending_crossover(model, control);
        if (m == 0) continue;
        const CrossoverPoints& points = control ? model.dropin : model.dropout;
        const std::string_view who = control ? "Subjects who drop in at" : "Subjects who drop out at";
        const std::string_view need =
            control ? "need a treatment event time after it," : "need a control event time after it,";
        append_free_line(report, {who, points.times[static_cast<std::size_t>(m)], need});
        append_free_line(report, {"which fewer than one draw in a million gives; the design is not simulated."});
        return true;
    }
    return false;
}

struct Totals {
    RejectionCounts rejections{};
    StatisticArray stop_time_sum{};
};

void add_outcome(const ReplicateOutcome& outcome, int replicate, int num_statistics, Totals& totals,
                 RunMessages& messages)
{
    for (int e = 1; e <= outcome.empty_count; ++e) {
        const auto lines = no_entry_lines(outcome.empty_times[e], replicate);
        messages.write_pair(lines[0], lines[1]);
    }
    for (int i = 1; i <= num_statistics; ++i) {
        if (outcome.rejected[i]) ++totals.rejections[i];
        if (outcome.stopped[i]) totals.stop_time_sum[i] = totals.stop_time_sum[i] + outcome.stop_time[i];
    }
}

// User boundaries stay fixed for every replicate.
void fill_user_boundaries(const TrialDesign& design, int num_analyses, BoundaryTables& tables)
{
    for (int i = 1; i <= design.num_statistics; ++i)
        for (int k = 1; k <= num_analyses; ++k) tables.boundary_history[i][k] = design.upper_boundary[k];
}

} // namespace

void run_simulation(TrialDesign& design, SimulationReport& report, SubtractiveGenerator& generator,
                    RunServices& services)
{
    const int method = design.boundary_method;
    const int num_analyses = design.num_analyses;
    const int num_simulations = design.num_simulations;
    const TrialModel model(design);

    begin_report(report);
    int seed_copy = design.seed;
    uniform_random(generator, seed_copy);
    write_design_echo(report, design);

    const int sample_size = sample_size_of(design);
    if (sample_size < 0) {
        append_free_line(report, {"The design accrues more than 7000 subjects (accrual period times accrual rate);"});
        append_free_line(report, {"it is not simulated."});
        return;
    }
    if (refuse_unending_crossover(model, report)) return;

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
    ReplicateOutcome outcome;
    for (int r = 1; r <= num_simulations; ++r) {
        generate_trial(sample_size, workspace->sample, design.seed, generator, model, services.diagnostics);
        evaluate_replicate(rule, *workspace, design.cumulative_error, design.upper_boundary, services.diagnostics,
                           outcome);
        add_outcome(outcome, r, design.num_statistics, totals, messages);
        if (services.progress) services.progress(r, num_simulations);
    }

    if (services.beep) services.beep(beep_frequency_hz, beep_duration_ms);
    messages.write_dropped_count();
    write_results(report, design, totals.rejections, totals.stop_time_sum, num_simulations);
}

} // namespace trialsim
