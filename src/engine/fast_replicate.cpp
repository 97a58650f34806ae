#include "engine/fast_replicate.h"

#include "boundaries/vector_boundary_search.h"

namespace trialsim {

namespace {

// The statistics at time t; the number of subjects in the set, 0 when
// there are none (and no statistics).
int statistics_at(const FastReplicateRule& fast, const TrialSample& sample, float t,
                  FastReplicateWorkspace& workspace)
{
    const ReplicateRule& rule = *fast.rule;
    const TrialDesign& design = *rule.design;
    if (order_events(sample, rule.sample_size, t, workspace.scratch, workspace.order)) {
        if (workspace.order.count == 0) return 0;
        ordered_logrank_statistics(workspace.order, fast.powers, workspace.statistics);
        return workspace.order.count;
    }
    // A time that is not a number (or a group other than 0 and 1): only the
    // exchange sort itself knows where such entries go.
    build_analysis_set(sample, rule.sample_size, t, workspace.set);
    if (workspace.set.count == 0) return 0;
    sort_analysis_set(workspace.set);
    weighted_logrank_statistics(workspace.set, rule.boundaries.num_statistics, design.rho, design.tau,
                                workspace.statistics);
    return workspace.set.count;
}

} // namespace

FastReplicateRule make_fast_replicate_rule(const ReplicateRule& rule)
{
    FastReplicateRule fast;
    fast.rule = &rule;
    fast.powers = make_power_plan(rule.boundaries.num_statistics, rule.design->rho, rule.design->tau);
    fast.search = fastest_boundary_search();
    return fast;
}

void evaluate_replicate_fast(const FastReplicateRule& fast, const TrialSample& sample, FastReplicateWorkspace& workspace,
                             AnalysisArray& cumulative_error, AnalysisArray& upper_boundary,
                             DiagnosticSink& diagnostics, ReplicateOutcome& outcome)
{
    const ReplicateRule& rule = *fast.rule;
    const TrialDesign& design = *rule.design;
    const BoundaryRule& boundaries = rule.boundaries;
    outcome = ReplicateOutcome{};
    prepare_event_order(sample, rule.sample_size, workspace.scratch);
    workspace.visited.fill(false);
    workspace.read_earlier_replicate = false;
    for (int k = 1; k <= boundaries.num_analyses; ++k) {
        if (all_stopped(outcome, boundaries.num_statistics)) return;
        const float t = design.analysis_times[k];
        const int subjects = statistics_at(fast, sample, t, workspace);
        if (subjects == 0) {
            record_analysis(k, 0, 0, outcome);
            outcome.empty_times[++outcome.empty_count] = t;
            continue;
        }
        record_analysis(k, subjects, workspace.statistics.event_count, outcome);
        workspace.visited[static_cast<std::size_t>(k)] = true;
        if (boundaries.method != method_user) {
            if (outcome.empty_count > 0) workspace.read_earlier_replicate = true;
            for (int i = 1; i <= boundaries.num_statistics; ++i)
                workspace.tables.observed_variances[i][k] = workspace.statistics.statistic_variances[i];
            update_boundaries(k, boundaries, workspace.tables, cumulative_error, upper_boundary, diagnostics,
                              fast.search);
        }
        apply_stopping_rules(rule, workspace.statistics, workspace.tables, k, t, outcome);
    }
}

} // namespace trialsim
