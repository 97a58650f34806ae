#pragma once
// What happened at each analysis over the replicates of a run, per
// statistic: how many replicates were still running there, how many rejected
// upwards or downwards or stopped for futility, and the sums behind the means
// of the boundary, the information and the size of the analysis set. The
// outcomes are added in replicate order, as the report's counts are, so the
// totals do not depend on the threads that evaluated the replicates.

#include <array>
#include <cstdint>

#include "design/trial_design.h"

namespace trialsim {

struct ReplicateOutcome;

/// One statistic at one analysis.
struct AnalysisTally {
    int running = 0;          // replicates that reached the analysis with the statistic not stopped before it
    int evaluated = 0;        // of those, the ones whose analysis set had subjects (B and Z computed)
    int rejected_upper = 0;   // Z >= B
    int rejected_lower = 0;   // two sides and Z <= -B
    int stopped_futility = 0; // before the final analysis: not rejected, the futility rule met
    // Over the evaluated replicates, added in replicate order.
    double boundary_sum = 0;
    double information_sum = 0; // the statistic's variance sum
    std::int64_t events_sum = 0;
    std::int64_t subjects_sum = 0;

    bool operator==(const AnalysisTally&) const = default;
};

struct StatisticTally {
    std::array<AnalysisTally, max_analyses + 1> analyses{}; // [1..K]
    // At the analysis where the statistic stopped (a rejection, futility or
    // the final analysis); nothing for a replicate whose final set was empty.
    std::int64_t subjects_at_stop = 0;
    std::int64_t events_at_stop = 0;
    double stop_time_sum = 0;

    bool operator==(const StatisticTally&) const = default;
};

struct OperatingCharacteristics {
    std::array<StatisticTally, max_statistics + 1> statistics{}; // [1..L]

    bool operator==(const OperatingCharacteristics&) const = default;
};

/// Adds one replicate's outcome for statistics 1..num_statistics.
void add_replicate(const ReplicateOutcome& outcome, int num_statistics, OperatingCharacteristics& tally);

} // namespace trialsim
