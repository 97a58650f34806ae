#include "engine/fast_replicate.h"

#include <limits>

#include "boundaries/vector_boundary_search.h"
#include "engine/analysis_walk.h"

namespace trialsim {

namespace {

// The statistics at time t; the number of subjects in the set, 0 when
// there are none (and no statistics).
int statistics_at(const FastReplicateRule& fast, const TrialSample& sample, float t, FastReplicateWorkspace& workspace)
{
    const ReplicateRule& rule = *fast.rule;
    if (order_events(sample, rule.sample_size, t, workspace.scratch, workspace.order)) {
        if (workspace.order.count == 0) return 0;
        ordered_logrank_statistics(workspace.order, fast.powers, workspace.statistics);
        return workspace.order.count;
    }
    // A time that is not a number (or a group other than 0 and 1): only the
    // exchange sort itself knows where such entries go.
    return analysis_set_statistics(rule, sample, t, workspace.set, workspace.statistics);
}

// The latest of times[1..K] that is a number; -infinity if none is.
float latest_time(const AnalysisArray& times, int K)
{
    float latest = -std::numeric_limits<float>::infinity();
    for (int k = 1; k <= K; ++k)
        if (times[k] > latest) latest = times[k];
    return latest;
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

void evaluate_replicate_fast(const FastReplicateRule& fast, const TrialSample& sample,
                             FastReplicateWorkspace& workspace, AnalysisArray& cumulative_error,
                             AnalysisArray& upper_boundary, DiagnosticSink& diagnostics, ReplicateOutcome& outcome)
{
    const ReplicateRule& rule = *fast.rule;
    workspace.visited.fill(false);
    workspace.read_earlier_replicate = false;
    const AnalysisArray& times = replicate_analysis_times(*rule.design, rule.boundaries.num_analyses, sample,
                                                          rule.sample_size, workspace.event_times, workspace.looks);
    prepare_event_order(sample, rule.sample_size, workspace.scratch, latest_time(times, rule.boundaries.num_analyses));
    walk_analyses(
        rule, times, workspace.statistics,
        {workspace.tables, cumulative_error, upper_boundary, diagnostics, fast.search}, outcome,
        [&](float t) { return statistics_at(fast, sample, t, workspace); },
        [&](int k) {
            workspace.visited[static_cast<std::size_t>(k)] = true;
            // A boundary update after an analysis without subjects reads the
            // columns that an earlier replicate left there.
            if (rule.boundaries.method != method_user && outcome.empty_count > 0)
                workspace.read_earlier_replicate = true;
        });
    if (rule.design->event_driven == 1) outcome.looks = workspace.looks;
}

} // namespace trialsim
