#pragma once
// evaluate_replicate with the faster parts: the analysis set ordered by a
// radix sort (event_order.h), the statistics from that order with shared
// powers (ordered_logrank.h) and the vectorised boundary search where the
// processor allows it. It gives the outcome, the tables and the working
// storage of evaluate_replicate bit for bit.

#include <array>

#include "boundaries/boundary_search.h"
#include "boundaries/boundary_update.h"
#include "engine/analysis_set.h"
#include "engine/event_driven_times.h"
#include "engine/event_order.h"
#include "engine/logrank_statistics.h"
#include "engine/ordered_logrank.h"
#include "engine/replicate.h"
#include "engine/trial_sample.h"

namespace trialsim {

class DiagnosticSink;

/// What the faster evaluation adds to a ReplicateRule, fixed for a run.
struct FastReplicateRule {
    const ReplicateRule* rule = nullptr;
    PowerPlan powers;
    BoundarySearch search = search_boundary;
};

/// The rule of a run: the power plan of the design's statistics and the
/// fastest boundary search this processor allows.
FastReplicateRule make_fast_replicate_rule(const ReplicateRule& rule);

/// The state of one replicate under evaluation: one per worker, sized for
/// the run's trials on construction (about 200 bytes a subject).
struct FastReplicateWorkspace {
    FastReplicateWorkspace() = default;
    explicit FastReplicateWorkspace(int subjects)
        : scratch(subjects), order(subjects), set(subjects), event_times(subjects)
    {}

    EventOrderScratch scratch;
    EventOrder order;
    AnalysisSet set; // for the rare set whose order only the exchange sort gives
    LogrankResult statistics;
    BoundaryTables tables; // boundary_history filled once before the replicates under method 4
    EventTimeScratch event_times;
    EventDrivenLooks looks; // the replicate's own analyses when they are event-driven
    // Of the last replicate evaluated: the analyses whose columns of `tables`
    // it wrote, and whether a boundary update read columns of an earlier
    // analysis that had no subject (columns left by an earlier replicate).
    std::array<bool, max_analyses + 1> visited{};
    bool read_earlier_replicate = false;
};

/// evaluate_replicate for the trial in `sample`.
void evaluate_replicate_fast(const FastReplicateRule& fast, const TrialSample& sample,
                             FastReplicateWorkspace& workspace, AnalysisArray& cumulative_error,
                             AnalysisArray& upper_boundary, DiagnosticSink& diagnostics, ReplicateOutcome& outcome);

} // namespace trialsim
