#pragma once
// The calendar times of the analyses of one replicate when the design holds
// them at numbers of events: analysis k at the time the trial's
// analysis_events[k]-th event is seen, or at its latest time when that comes
// first. A replicate that never reaches a count has that analysis at its
// latest time, or, without one, at its last event: after it the data of the
// trial no longer change.

#include <array>
#include <cstdint>
#include <vector>

#include "design/trial_design.h"
#include "engine/trial_sample.h"

namespace trialsim {

/// Room for the calendar event times of one replicate and their sort: one
/// per worker, sized for the trial's subjects.
struct EventTimeScratch {
    EventTimeScratch() = default;
    explicit EventTimeScratch(int subjects) { size_for(subjects); }

    std::vector<std::uint32_t> keys; // the times' bits: non-negative floats sort as integers
    std::vector<std::uint32_t> spare;
    std::array<std::array<std::uint32_t, 2048>, 3> histogram{};

    /// Room for trials of up to `subjects` subjects; never shrinks.
    void size_for(int subjects)
    {
        fit_column(keys, subjects);
        fit_column(spare, subjects);
    }
};

/// The analyses of one replicate at numbers of events: [k] for k = 1..K.
struct EventDrivenLooks {
    AnalysisArray times{};                      // calendar time of the analysis
    std::array<int, max_analyses + 1> events{}; // events its analysis set holds
};

/// The number of events that the analysis set of subjects 1..n at calendar
/// time t holds (the rule of build_analysis_set).
int events_seen_at(const TrialSample& sample, int n, float t);

/// The looks of the replicate in `sample`: for each k the first
/// single-precision time at which the analysis set holds analysis_events[k]
/// events, that is the calendar time entry + event time of that event in
/// calendar order (raised by an ulp or two where the sum rounds below what
/// the set shows); at most the latest time when one is given. A count never
/// reached: the latest time, or the last event, or, in a trial without any
/// event, the end of accrual. With each time the number of events the set
/// holds then (ties may take it beyond the count). A scratch with room for
/// fewer than n subjects is grown first.
void event_driven_times(const TrialDesign& design, int K, const TrialSample& sample, int n, EventTimeScratch& scratch,
                        EventDrivenLooks& looks);

/// The analysis times of the replicate: the design's own, or the event-driven
/// ones written into `looks`.
inline const AnalysisArray& replicate_analysis_times(const TrialDesign& design, int K, const TrialSample& sample, int n,
                                                     EventTimeScratch& scratch, EventDrivenLooks& looks)
{
    if (design.event_driven != 1) return design.analysis_times;
    event_driven_times(design, K, sample, n, scratch, looks);
    return looks.times;
}

} // namespace trialsim
