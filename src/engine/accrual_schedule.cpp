/*
 * Builds an AccrualSchedule from the design and uses it to invert and evaluate a piecewise uniform
 * entry distribution. accrual_schedule precomputes each piece's start and the subjects accrued
 * before it, and both entry_time and accrued_by read these values.
 */
#include "engine/accrual_schedule.h"

#include <algorithm>
#include <cstddef>

namespace trialsim {

namespace {

constexpr std::size_t at(int i) { return static_cast<std::size_t>(i); }

} // namespace

AccrualSchedule accrual_schedule(const TrialDesign& design)
{
    AccrualSchedule accrual;
    accrual.period = design.accrual_period;
    accrual.rate = design.accrual_rate;
    // Clamped to 0..max_intervals so the 1-based loops stay inside the arrays; a negative count
    // gives the one-period schedule.
    accrual.pieces = std::clamp(design.accrual_pieces, 0, max_intervals);
    float start = 0.0f;
    float subjects = 0.0f;
    for (int i = 1; i <= accrual.pieces; ++i) {
        accrual.starts[at(i)] = start;
        accrual.lengths[at(i)] = design.accrual_lengths[at(i)];
        accrual.rates[at(i)] = design.accrual_rates[at(i)];
        accrual.before[at(i)] = subjects;
        start = start + accrual.lengths[at(i)];
        subjects = subjects + accrual.rates[at(i)] * accrual.lengths[at(i)];
    }
    accrual.subjects = subjects;
    return accrual;
}

float entry_time(const AccrualSchedule& accrual, float u)
{
    if (accrual.pieces == 0) return u * accrual.period;
    // The inverse of the entry distribution: find the piece where the
    // accrued share reaches u, then go linearly within it.
    const float target = u * accrual.subjects;
    int i = 1;
    while (i < accrual.pieces && target > accrual.before[at(i + 1)]) ++i;
    // Example: pieces of length 1 and 2 with rates 10 and 5 give before = 0 and 10, and 20
    // subjects in all. For u = 0.75 the target is 15, which passes 10, so piece 2 is used: within
    // = (15 - 10) / 5 = 1, and the time is 1 + 1 = 2.
    const float within = (target - accrual.before[at(i)]) / accrual.rates[at(i)];
    // The clamp keeps rounding, or a target past the last piece, within the piece's span.
    return accrual.starts[at(i)] + std::clamp(within, 0.0f, accrual.lengths[at(i)]);
}

float accrued_by(const AccrualSchedule& accrual, float t)
{
    float subjects = 0.0f;
    for (int i = 1; i <= accrual.pieces; ++i) {
        // Each piece adds its rate times the part of t that falls inside it: nothing before its
        // start, its full length after its end.
        const float time_in = std::clamp(t - accrual.starts[at(i)], 0.0f, accrual.lengths[at(i)]);
        subjects = subjects + accrual.rates[at(i)] * time_in;
    }
    return subjects;
}

} // namespace trialsim
