#pragma once
// The walk over the analyses of one replicate, the same for the
// straightforward evaluation and the fast one: they differ only in how they
// get the statistics at an analysis time and in the boundary search.

#include "boundaries/boundary_update.h"
#include "engine/logrank_statistics.h"
#include "engine/replicate.h"

namespace trialsim {

class DiagnosticSink;

/// The boundary update's storage and search for one replicate.
struct BoundaryWork {
    BoundaryTables& tables;
    AnalysisArray& cumulative_error;
    AnalysisArray& upper_boundary;
    DiagnosticSink& diagnostics;
    BoundarySearch search;
};

/// evaluate_replicate's walk over the analyses at `times` (the design's, or
/// the replicate's own when they are event-driven): `statistics_at(t)` fills `statistics` for the
/// analysis set at time t and returns how many subjects it holds (0: none,
/// and no statistics); `analysed(k)` hears of each analysis with subjects,
/// before its boundary update.
template <typename StatisticsAt, typename Analysed>
void walk_analyses(const ReplicateRule& rule, const AnalysisArray& times, const LogrankResult& statistics,
                   BoundaryWork work, ReplicateOutcome& outcome, StatisticsAt&& statistics_at, Analysed&& analysed)
{
    const BoundaryRule& boundaries = rule.boundaries;
    outcome = ReplicateOutcome{};
    for (int k = 1; k <= boundaries.num_analyses; ++k) {
        if (all_stopped(outcome, boundaries.num_statistics)) return;
        const float t = times[k];
        const int subjects = statistics_at(t);
        if (subjects == 0) {
            record_analysis(k, 0, 0, outcome);
            outcome.empty_times[++outcome.empty_count] = t;
            continue;
        }
        record_analysis(k, subjects, statistics.event_count, outcome);
        analysed(k);
        if (boundaries.method != method_user) {
            for (int i = 1; i <= boundaries.num_statistics; ++i)
                work.tables.observed_variances[i][k] = statistics.statistic_variances[i];
            update_boundaries(k, boundaries, work.tables, work.cumulative_error, work.upper_boundary, work.diagnostics,
                              work.search);
        }
        apply_stopping_rules(rule, statistics, work.tables, k, t, outcome);
    }
}

} // namespace trialsim
