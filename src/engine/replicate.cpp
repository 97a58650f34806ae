/*
 * Evaluates one simulated trial analysis by analysis. evaluate_replicate takes the replicate's
 * analysis times and hands walk_analyses two callbacks: one that builds, sorts and scores the
 * analysis set at a time t, and one that does nothing. apply_stopping_rules tests every statistic
 * still running against its boundary, and record_analysis notes what each analysis reached.
 * Everything a replicate leaves goes into the ReplicateOutcome, and its scratch state stays in the
 * ReplicateWorkspace.
 */
#include "engine/replicate.h"

#include "engine/analysis_walk.h"

namespace trialsim {

namespace {

// At the final analysis a futility stop is no different from running out of analyses.
StopReason stop_reason(bool rejects, bool upper, bool final_analysis)
{
    // A rejection outranks futility and the final analysis; `upper` picks the side. For example,
    // with two sides, z = -2.5 and b = 2.0, `upper` is false and z <= -b holds, giving
    // rejected_lower.
    if (rejects) return upper ? StopReason::rejected_upper : StopReason::rejected_lower;
    // A futile statistic at the final analysis is reported as final_analysis, not futility.
    return final_analysis ? StopReason::final_analysis : StopReason::futility;
}

} // namespace

bool all_stopped(const ReplicateOutcome& outcome, int num_statistics)
{
    // Statistics are 1-based and slot 0 is never read; with num_statistics of 0 or less this
    // returns true.
    for (int i = 1; i <= num_statistics; ++i)
        if (!outcome.stopped[i]) return false;
    return true;
}

void record_analysis(int k, int subjects, int events, ReplicateOutcome& outcome)
{
    // Each call overwrites last_analysis, so it holds the latest k recorded.
    outcome.last_analysis = k;
    outcome.subjects[static_cast<std::size_t>(k)] = subjects;
    outcome.events[static_cast<std::size_t>(k)] = events;
}

void apply_stopping_rules(const ReplicateRule& rule, const LogrankResult& statistics, const BoundaryTables& tables,
                          int k, float t, ReplicateOutcome& outcome)
{
    const TrialDesign& design = *rule.design;
    const bool final_analysis = k == rule.boundaries.num_analyses;
    // futility_flag is a float, so this treats 2 as on and 1 as off.
    const bool futility = design.futility_flag > 1.5f;
    for (int i = 1; i <= rule.boundaries.num_statistics; ++i) {
        // A statistic that has already stopped keeps the boundary, information and stop fields of
        // earlier analyses untouched.
        if (outcome.stopped[i]) continue;
        const float z = statistics.z_values[i];
        const float b = tables.boundary_history[i][k];
        outcome.boundary[i][k] = b;
        outcome.information[i][k] = statistics.statistic_variances[i];
        // Equality rejects: z = 1.96 with b = 1.96 counts as an upper rejection.
        const bool upper = z >= b;
        const bool rejects = upper || (rule.boundaries.num_sides == 2 && z <= -b);
        // Futility is only tested when there is no rejection.
        const bool futile = !rejects && futility && z <= design.futility_boundary[k];
        if (rejects) outcome.rejected[i] = true;
        // At the final analysis every statistic still running stops, whether or not it rejects.
        if (rejects || futile || final_analysis) {
            outcome.stopped[i] = true;
            outcome.stop_time[i] = t;
            outcome.stop_analysis[i] = k;
            outcome.stop_reason[i] = stop_reason(rejects, upper, final_analysis);
        }
    }
}

int analysis_set_statistics(const ReplicateRule& rule, const TrialSample& sample, float t, AnalysisSet& set,
                            LogrankResult& statistics)
{
    build_analysis_set(sample, rule.sample_size, t, set);
    // With an empty set, `statistics` keeps the values of the previous analysis, and the 0 tells
    // the caller there is nothing to test.
    if (set.count == 0) return 0;
    sort_analysis_set(set);
    weighted_logrank_statistics(set, rule.boundaries.num_statistics, rule.design->rho, rule.design->tau, statistics);
    return set.count;
}

void evaluate_replicate(const ReplicateRule& rule, ReplicateWorkspace& workspace, AnalysisArray& cumulative_error,
                        AnalysisArray& upper_boundary, DiagnosticSink& diagnostics, ReplicateOutcome& outcome)
{
    const AnalysisArray& times = replicate_analysis_times(*rule.design, rule.boundaries.num_analyses, workspace.sample,
                                                          rule.sample_size, workspace.event_times, workspace.looks);
    walk_analyses(
        rule, times, workspace.statistics,
        {workspace.tables, cumulative_error, upper_boundary, diagnostics, search_boundary}, outcome,
        [&](float t) {
            // Each call rebuilds the set from the whole sample at t, so no analysis carries set
            // state into the next.
            return analysis_set_statistics(rule, workspace.sample, t, workspace.set, workspace.statistics);
        },
        [](int) {});
    // outcome.looks is copied only for event-driven designs; otherwise it keeps whatever it held
    // before.
    if (rule.design->event_driven == 1) outcome.looks = workspace.looks;
}

} // namespace trialsim
