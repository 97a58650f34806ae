#include "engine/event_driven_times.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace trialsim {

namespace {

// fl(entry + event) and then fl(t - entry) in build_analysis_set lose at most
// an ulp or two; a few steps up always reach the count.
constexpr int largest_raise = 16;

// The first float from t on at which the set holds `count` events, with the events it holds.
float raised_to_count(const TrialSample& sample, int n, float t, int count, int& seen)
{
    seen = events_seen_at(sample, n, t);
    for (int step = 0; step < largest_raise && seen < count; ++step) {
        t = std::nextafter(t, std::numeric_limits<float>::infinity());
        seen = events_seen_at(sample, n, t);
    }
    return t;
}

// The calendar times of the events the trial will ever see, into calendar[0..m).
int calendar_event_times(const TrialSample& sample, int n, EventTimeScratch& scratch)
{
    int m = 0;
    for (int i = 1; i <= n; ++i) {
        const float event = sample.event_times[i];
        if (event <= sample.censoring_times[i] && std::isfinite(event))
            scratch.calendar[static_cast<std::size_t>(m++)] = sample.entry_times[i] + event;
    }
    return m;
}

} // namespace

int events_seen_at(const TrialSample& sample, int n, float t)
{
    int events = 0;
    for (int i = 1; i <= n; ++i) {
        float on_study = t - sample.entry_times[i];
        if (on_study > sample.censoring_times[i]) on_study = sample.censoring_times[i];
        if (on_study > 0.0f && on_study >= sample.event_times[i]) ++events;
    }
    return events;
}

void event_driven_times(const TrialDesign& design, int K, const TrialSample& sample, int n, EventTimeScratch& scratch,
                        EventDrivenLooks& looks)
{
    const int m = calendar_event_times(sample, n, scratch);
    float* calendar = scratch.calendar.data();
    const float last_event = m > 0 ? *std::max_element(calendar, calendar + m) : design.accrual_period;
    const bool latest_given = design.latest_times_given == 1;
    // Counts increase, so each selection only needs the part beyond the last one.
    int sorted_below = 0;
    for (int k = 1; k <= K; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const int count = static_cast<int>(design.analysis_events[at]);
        float t = 0;
        int seen = 0;
        if (count >= 1 && count <= m) {
            const int from = std::min(sorted_below, count - 1);
            std::nth_element(calendar + from, calendar + count - 1, calendar + m);
            sorted_below = count;
            t = raised_to_count(sample, n, calendar[count - 1], count, seen);
        } else {
            t = latest_given ? design.latest_analysis_times[at] : raised_to_count(sample, n, last_event, m, seen);
        }
        if (latest_given && design.latest_analysis_times[at] <= t) {
            t = design.latest_analysis_times[at];
            seen = events_seen_at(sample, n, t);
        }
        looks.times[at] = t;
        looks.events[at] = seen;
    }
}

} // namespace trialsim
