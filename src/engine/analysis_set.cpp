/*
 * Turns one simulated sample into the data seen at a calendar time. build_analysis_set fills
 * entries 1..count, and sort_analysis_set then orders those same entries in place by observed
 * time. Each exchange moves an entry's time, group and event flag together.
 */
#include "engine/analysis_set.h"

#include <utility>

namespace trialsim {

void build_analysis_set(const TrialSample& sample, int n, float t, AnalysisSet& set)
{
    // The columns are grown before any write, and count is reset so that the set is rebuilt from
    // scratch on every call.
    set.size_for(n);
    set.count = 0;
    for (int i = 1; i <= n; ++i) {
        float on_study = t - sample.entry_times[i];
        if (on_study > sample.censoring_times[i]) {
            on_study = sample.censoring_times[i];
        }
        if (on_study <= 0.0f) {
            continue; // not yet entered, or censored at entry
        }
        // Pre-increment keeps the set 1-based, like the sample.
        const int k = ++set.count;
        set.observed_groups[k] = sample.groups[i];
        // Example: entry 1, censoring 5, event 3 and t = 6 give on_study = min(5, 5) = 5 >= 3, so
        // the observed time is 3 and it counts as an event.
        if (on_study >= sample.event_times[i]) {
            set.observed_times[k] = sample.event_times[i];
            set.event_flags[k] = 1;
        } else {
            set.observed_times[k] = on_study;
            set.event_flags[k] = 0;
        }
    }
}

namespace {

void exchange_entries(AnalysisSet& set, int i, int j)
{
    std::swap(set.observed_times[i], set.observed_times[j]);
    std::swap(set.observed_groups[i], set.observed_groups[j]);
    std::swap(set.event_flags[i], set.event_flags[j]);
}

// One pass at the given gap; true when it exchanged anything.
bool exchange_pass(AnalysisSet& set, int gap)
{
    bool exchanged = false;
    for (int i = 1; i <= set.count - gap; ++i) {
        if (set.observed_times[i] > set.observed_times[i + gap]) {
            exchange_entries(set, i, i + gap);
            exchanged = true;
        }
    }
    return exchanged;
}

} // namespace

void sort_analysis_set(AnalysisSet& set)
{
    int gap = set.count;
    while (gap > 1) {
        // The gap is halved before the first pass. With count 5 the gaps are 2 and then 1; with
        // count 1 the loop never runs.
        gap /= 2;
        // Passes repeat until one exchanges nothing, so the gap 1 stage leaves the set fully
        // sorted.
        while (exchange_pass(set, gap)) {
        }
    }
}

} // namespace trialsim
