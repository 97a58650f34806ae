#include "engine/event_driven_times.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/accrual_schedule.h"

namespace trialsim {

namespace {

// fl(entry + event) and then fl(t - entry) in build_analysis_set lose at most
// an ulp or two: a few steps from the sum always find where the set starts
// to show the event.
constexpr int largest_step = 16;

bool shown_at(float t, float entry, float event)
{
    const float on_study = t - entry;
    return on_study >= event && on_study > 0.0f;
}

// The neighbours of a positive finite float, by its bits (std::nextafter
// without the library call; the times here are never negative).
float next_up(float t)
{
    return t == 0.0f ? std::numeric_limits<float>::denorm_min()
                     : std::bit_cast<float>(std::bit_cast<std::uint32_t>(t) + 1u);
}
float next_down(float t) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(t) - 1u); }

// The first time at which the analysis set shows the subject's event:
// fl(t - entry) >= event and above 0. The difference never decreases as t
// grows, so the set shows the event at every later time; the sum may round
// to either side of the first such time. Infinite when the sum is no number.
float first_time_seen(float entry, float event)
{
    float t = entry + event;
    if (!(t >= 0.0f) || !std::isfinite(t)) return std::numeric_limits<float>::infinity();
    if (shown_at(t, entry, event)) {
        // Shown at t means t > entry >= 0: t has a smaller neighbour.
        for (int step = 0; step < largest_step && shown_at(next_down(t), entry, event); ++step) t = next_down(t);
        return t;
    }
    for (int step = 0; step < largest_step; ++step) {
        t = next_up(t);
        if (shown_at(t, entry, event)) return t;
    }
    return std::numeric_limits<float>::infinity();
}

// The first times seen of the events the trial will ever see (an event before
// censoring), as keys[0..m). Every such time is above 0.
int calendar_event_times(const TrialSample& sample, int n, EventTimeScratch& scratch)
{
    int m = 0;
    for (int i = 1; i <= n; ++i) {
        const float event = sample.event_times[i];
        if (!(event <= sample.censoring_times[i]) || !std::isfinite(event)) continue;
        const float t = first_time_seen(sample.entry_times[i], event);
        if (std::isfinite(t)) scratch.keys[static_cast<std::size_t>(m++)] = std::bit_cast<std::uint32_t>(t);
    }
    return m;
}

// Sorts keys[0..m) ascending: three digits of 11 bits, least significant
// first; a digit shared by all keys costs no pass. One sort serves every
// count, and the events seen by any time are then a binary search.
void sort_keys(EventTimeScratch& s, int m)
{
    constexpr int bits = 11;
    constexpr std::uint32_t mask = (1u << bits) - 1;
    const auto digit = [](std::uint32_t key, int d) { return (key >> (bits * d)) & mask; };
    for (auto& h : s.histogram) h.fill(0);
    for (int i = 0; i < m; ++i)
        for (int d = 0; d < 3; ++d)
            ++s.histogram[static_cast<std::size_t>(d)][digit(s.keys[static_cast<std::size_t>(i)], d)];
    std::uint32_t* from = s.keys.data();
    std::uint32_t* to = s.spare.data();
    for (int d = 0; d < 3; ++d) {
        std::uint32_t* h = s.histogram[static_cast<std::size_t>(d)].data();
        if (m == 0 || h[digit(from[0], d)] == static_cast<std::uint32_t>(m)) continue;
        std::uint32_t sum = 0;
        for (std::size_t bucket = 0; bucket <= mask; ++bucket) {
            const std::uint32_t here = h[bucket];
            h[bucket] = sum;
            sum += here;
        }
        for (int i = 0; i < m; ++i) to[h[digit(from[i], d)]++] = from[i];
        std::swap(from, to);
    }
    if (from != s.keys.data()) std::copy(from, from + m, s.keys.data());
}

// The events the set at time t shows: those first seen by then.
int seen_by(const EventTimeScratch& s, int m, float t)
{
    if (!(t >= 0.0f)) return 0;
    const std::uint32_t* keys = s.keys.data();
    return static_cast<int>(std::upper_bound(keys, keys + m, std::bit_cast<std::uint32_t>(t)) - keys);
}

// Where a trial without any event has its analyses.
float end_of_accrual(const TrialDesign& design)
{
    const AccrualSchedule accrual = accrual_schedule(design);
    if (accrual.pieces == 0) return accrual.period;
    const auto last = static_cast<std::size_t>(accrual.pieces);
    return accrual.starts[last] + accrual.lengths[last];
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
    scratch.size_for(n);
    const int m = calendar_event_times(sample, n, scratch);
    sort_keys(scratch, m);
    const auto time_of = [&](int count) {
        return std::bit_cast<float>(scratch.keys[static_cast<std::size_t>(count - 1)]);
    };
    const float last_event = m > 0 ? time_of(m) : end_of_accrual(design);
    const bool latest_given = design.latest_times_given == 1;
    for (int k = 1; k <= K; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const int count = static_cast<int>(design.analysis_events[at]);
        float t = last_event;
        if (count >= 1 && count <= m)
            t = time_of(count);
        else if (latest_given)
            t = design.latest_analysis_times[at];
        if (latest_given && design.latest_analysis_times[at] < t) t = design.latest_analysis_times[at];
        looks.times[at] = t;
        looks.events[at] = seen_by(scratch, m, t);
    }
}

} // namespace trialsim
