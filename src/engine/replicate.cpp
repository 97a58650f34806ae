#include "engine/replicate.h"

namespace trialsim {

namespace {

// At the final analysis a futility stop is no different from running out of analyses.
StopReason stop_reason(bool rejects, bool upper, bool final_analysis)
{
    if (rejects) return upper ? StopReason::rejected_upper : StopReason::rejected_lower;
    return final_analysis ? StopReason::final_analysis : StopReason::futility;
}

} // namespace

bool all_stopped(const ReplicateOutcome& outcome, int num_statistics)
{
    for (int i = 1; i <= num_statistics; ++i)
        if (!outcome.stopped[i]) return false;
    return true;
}

void record_analysis(int k, int subjects, int events, ReplicateOutcome& outcome)
{
    outcome.last_analysis = k;
    outcome.subjects[static_cast<std::size_t>(k)] = subjects;
    outcome.events[static_cast<std::size_t>(k)] = events;
}

void apply_stopping_rules(const ReplicateRule& rule, const LogrankResult& statistics, const BoundaryTables& tables,
                          int k, float t, ReplicateOutcome& outcome)
{
    const TrialDesign& design = *rule.design;
    const bool final_analysis = k == rule.boundaries.num_analyses;
    const bool futility = design.futility_flag > 1.5f;
    for (int i = 1; i <= rule.boundaries.num_statistics; ++i) {
        if (outcome.stopped[i]) continue;
        const float z = statistics.z_values[i];
        const float b = tables.boundary_history[i][k];
        outcome.boundary[i][k] = b;
        outcome.information[i][k] = statistics.statistic_variances[i];
        const bool upper = z >= b;
        const bool rejects = upper || (rule.boundaries.num_sides == 2 && z <= -b);
        const bool futile = !rejects && futility && z <= design.futility_boundary[k];
        if (rejects) outcome.rejected[i] = true;
        if (rejects || futile || final_analysis) {
            outcome.stopped[i] = true;
            outcome.stop_time[i] = t;
            outcome.stop_analysis[i] = k;
            outcome.stop_reason[i] = stop_reason(rejects, upper, final_analysis);
        }
    }
}

void evaluate_replicate(const ReplicateRule& rule, ReplicateWorkspace& workspace, AnalysisArray& cumulative_error,
                        AnalysisArray& upper_boundary, DiagnosticSink& diagnostics, ReplicateOutcome& outcome)
{
    const TrialDesign& design = *rule.design;
    const BoundaryRule& boundaries = rule.boundaries;
    outcome = ReplicateOutcome{};
    for (int k = 1; k <= boundaries.num_analyses; ++k) {
        if (all_stopped(outcome, boundaries.num_statistics)) return;
        const float t = design.analysis_times[k];
        build_analysis_set(workspace.sample, rule.sample_size, t, workspace.set);
        if (workspace.set.count == 0) {
            record_analysis(k, 0, 0, outcome);
            outcome.empty_times[++outcome.empty_count] = t;
            continue;
        }
        sort_analysis_set(workspace.set);
        weighted_logrank_statistics(workspace.set, boundaries.num_statistics, design.rho, design.tau,
                                    workspace.statistics);
        record_analysis(k, workspace.set.count, workspace.statistics.event_count, outcome);
        if (boundaries.method != method_user) {
            for (int i = 1; i <= boundaries.num_statistics; ++i)
                workspace.tables.observed_variances[i][k] = workspace.statistics.statistic_variances[i];
            update_boundaries(k, boundaries, workspace.tables, cumulative_error, upper_boundary, diagnostics);
        }
        apply_stopping_rules(rule, workspace.statistics, workspace.tables, k, t, outcome);
    }
}

} // namespace trialsim
