#pragma once
// One simulated trial looked at analysis by analysis: its statistics, its
// boundaries and the stopping rules. The state of a replicate lives in a
// ReplicateWorkspace, and what the run adds up afterwards in a
// ReplicateOutcome, so that several replicates can be evaluated side by side
// and combined in replicate order.

#include <array>
#include <cstdint>

#include "boundaries/boundary_update.h"
#include "design/trial_design.h"
#include "engine/analysis_set.h"
#include "engine/event_driven_times.h"
#include "engine/logrank_statistics.h"
#include "engine/trial_sample.h"

namespace trialsim {

class DiagnosticSink;

/// Sized for the run's trials on construction (about 60 bytes a subject).
struct ReplicateWorkspace {
    ReplicateWorkspace() = default;
    explicit ReplicateWorkspace(int subjects) : sample(subjects), set(subjects), event_times(subjects) {}

    TrialSample sample;
    AnalysisSet set;
    LogrankResult statistics;
    BoundaryTables tables; // boundary_history filled once before the replicates under method 4
    EventTimeScratch event_times;
    EventDrivenLooks looks; // the replicate's own analyses when they are event-driven
};

/// The parts of the design the evaluation reads, fixed for a run.
struct ReplicateRule {
    const TrialDesign* design = nullptr; // rho, tau, analysis_times, futility_flag, futility_boundary
    BoundaryRule boundaries;             // working copies of the method and K included
    int sample_size = 0;
};

/// Why a statistic stopped.
enum class StopReason : std::uint8_t {
    running,        // it has not stopped (an empty set at the final analysis)
    rejected_upper, // Z >= B
    rejected_lower, // two sides and Z <= -B
    futility,       // before the final analysis: not rejected, Z at or below the futility boundary
    final_analysis, // the final analysis without a rejection
};

using AnalysisCounts = std::array<int, max_analyses + 1>;                     // [1..12]
using StatisticAnalysisTable = std::array<AnalysisArray, max_statistics + 1>; // [1..5][1..12]

struct ReplicateOutcome {
    std::array<bool, max_statistics + 1> rejected{};
    std::array<bool, max_statistics + 1> stopped{}; // a stopping time was recorded
    StatisticArray stop_time{};                     // the analysis time it stopped at
    int empty_count = 0;                            // analyses without any subject
    AnalysisArray empty_times{};                    // [1..empty_count]

    // What happened at each analysis, for the operating characteristics.
    int last_analysis = 0;     // analyses 1..last_analysis were reached
    AnalysisCounts subjects{}; // [k] the analysis set's subjects; 0 when it was empty
    AnalysisCounts events{};   // [k] its events
    EventDrivenLooks looks;    // analyses at numbers of events: every analysis's time and events, reached or not
    std::array<int, max_statistics + 1> stop_analysis{}; // [i] the analysis it stopped at, 0 if none
    std::array<StopReason, max_statistics + 1> stop_reason{};
    StatisticAnalysisTable boundary{};    // [i][k] B, where statistic i was tested at analysis k
    StatisticAnalysisTable information{}; // [i][k] its variance sum there
};

/// True when statistics 1..num_statistics have all stopped.
bool all_stopped(const ReplicateOutcome& outcome, int num_statistics);

/// Records that analysis k was reached, with `subjects` in its set (0 when
/// it is empty) and `events` among them.
void record_analysis(int k, int subjects, int events, ReplicateOutcome& outcome);

/// The stopping rules at analysis k (time t) for the statistics still
/// running, with Z from `statistics` and B from boundary_history(i, k); each
/// statistic tested records its B, its variance sum and, when it stops, why.
void apply_stopping_rules(const ReplicateRule& rule, const LogrankResult& statistics, const BoundaryTables& tables,
                          int k, float t, ReplicateOutcome& outcome);

/// The statistics of the analysis set at time t by the straightforward
/// computation: the set built and sorted by the exchange sort; returns the
/// number of subjects in it (0: none, and no statistics).
int analysis_set_statistics(const ReplicateRule& rule, const TrialSample& sample, float t, AnalysisSet& set,
                            LogrankResult& statistics);

/// Walks the analyses of the trial in `workspace.sample`: the analysis set at
/// each time, the weighted logrank statistics, the boundary update (unless
/// the boundaries are the user's) and the stopping rules. A statistic rejects
/// when Z >= B, or Z <= -B with two sides; it stops for futility when
/// futility_flag > 1.5 and Z <= the futility boundary; at the final analysis
/// every statistic still running records the final time. `cumulative_error`
/// and `upper_boundary` are the run's working storage for the boundary update.
void evaluate_replicate(const ReplicateRule& rule, ReplicateWorkspace& workspace, AnalysisArray& cumulative_error,
                        AnalysisArray& upper_boundary, DiagnosticSink& diagnostics, ReplicateOutcome& outcome);

} // namespace trialsim
