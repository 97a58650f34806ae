#pragma once
// The data of one simulated trial as known at one calendar analysis time:
// per subject who had entered, the time on study up to the event or
// censoring, the group and whether the event was seen. One instance is reused
// at every analysis of every replicate.

#include <vector>

#include "engine/trial_sample.h"

namespace trialsim {

using SubjectFlagArray = std::vector<int>; // [1..n]

struct AnalysisSet {
    AnalysisSet() = default;
    explicit AnalysisSet(int subjects) { size_for(subjects); }

    SubjectArray observed_times;  // entry to event or censoring, years
    SubjectArray observed_groups; // 0.0 control, 1.0 treatment
    SubjectFlagArray event_flags; // 1 event observed, 0 censored
    int count = 0;                // entries 1..count are valid

    /// Room for sets of up to `subjects` entries.
    void size_for(int subjects)
    {
        fit_column(observed_times, subjects);
        fit_column(observed_groups, subjects);
        fit_column(event_flags, subjects);
    }
};

/// Fills `set` from subjects 1..n of `sample` at calendar time t. A subject
/// is in the set when a = min(t - entry, censoring) is above 0; its observed
/// time is then min(event, a), an event when event <= a (so an event exactly
/// at the censoring or cut-off time counts as observed). A set with room for
/// fewer than n entries is grown first.
void build_analysis_set(const TrialSample& sample, int n, float t, AnalysisSet& set);

/// Sorts entries 1..count by observed time, ascending, with a diminishing-gap
/// exchange sort (gaps count/2, count/4, ..., 1; passes at each gap until no
/// exchange). Equal times are never exchanged with each other, so their final
/// order is the one these passes leave; it decides the risk sets of ties.
void sort_analysis_set(AnalysisSet& set);

} // namespace trialsim
