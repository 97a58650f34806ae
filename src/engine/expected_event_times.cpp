/*
 * Finds the calendar time at which each analysis's event count is expected under the null, and
 * gives the expected count at any time. A sub-distribution on a fixed grid holds, per group, the
 * chance that a subject's event is seen within s of entry. Averaging it over 1024 entry-time
 * quantiles gives the share seen by calendar time t, and the group sizes turn the shares into
 * events. expected_event_times builds these once, up to 60 years past the end of accrual, and
 * bisects for each count's time.
 */
#include "engine/expected_event_times.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/allocation_ratio.h"
#include "engine/accrual_schedule.h"
#include "engine/survival_curve.h"
#include "engine/trial_generator.h"

namespace trialsim {

namespace {

constexpr double step = 1.0 / 256.0;     // years; the grid of the sub-distribution
constexpr double longest_follow_up = 60; // years after the end of accrual the search looks at
constexpr int bisections = 60;

// F(s) at s = i * step: the probability that a subject's event is seen within s of entry.
struct SubDistribution {
    std::vector<double> values;

    double at(double s) const
    {
        // At or before entry nothing is seen. Between nodes i and i + 1 the value is interpolated
        // linearly, and past the last node F stays at its final value.
        if (s <= 0) return 0;
        const double x = s / step;
        const auto i = static_cast<std::size_t>(x);
        if (i + 1 >= values.size()) return values.back();
        return values[i] + (x - double(i)) * (values[i + 1] - values[i]);
    }
};

template <typename Survival>
SubDistribution sub_distribution(Survival survival, const SurvivalCurve& censoring, double longest)
{
    // The grid runs one node past longest: for longest = 60, nodes = 60 * 256 + 2 = 15362.
    const auto nodes = static_cast<std::size_t>(longest / step) + 2;
    SubDistribution f;
    f.values.resize(nodes);
    // This is the survival at the previous node, 1 at entry. Each interval adds its event
    // probability weighted by the censoring survival at its midpoint, and values[0] stays 0 from
    // the resize.
    double before = 1;
    for (std::size_t i = 1; i < nodes; ++i) {
        const double s = double(i) * step;
        const double now = survival(s);
        const double seen = double(survival_at(censoring, float(s - 0.5 * step)));
        f.values[i] = f.values[i - 1] + (before - now) * seen;
        before = now;
    }
    return f;
}

// Entry times at the midpoints of `entry_points` equal shares of the entry
// distribution (uniform over the period, or piecewise uniform over the
// accrual pieces): the share of subjects seen by t is then the mean of F(t - e).
constexpr int entry_points = 1024;

std::vector<double> entry_quantiles(const AccrualSchedule& accrual)
{
    std::vector<double> entries(entry_points);
    for (int i = 0; i < entry_points; ++i)
        entries[static_cast<std::size_t>(i)] = entry_time(accrual, static_cast<float>((i + 0.5) / entry_points));
    return entries;
}

double share_seen(const SubDistribution& f, const std::vector<double>& entries, double t)
{
    double sum = 0;
    for (const double e : entries) sum += f.at(t - e);
    return sum / static_cast<double>(entries.size());
}

struct ExpectedEvents {
    SubDistribution control;
    SubDistribution treatment;
    std::vector<double> entries;
    int control_size;
    int treatment_size;

    double at(double t) const
    {
        return control_size * share_seen(control, entries, t) + treatment_size * share_seen(treatment, entries, t);
    }
};

ExpectedEvents expected_events_of(const TrialModel& model, int n, double longest)
{
    const auto control = [&](double s) { return double(survival_at(model.baseline, float(s))); };
    const int treated = treatment_group_size(n, model.allocation_treatment, model.allocation_control);
    // Both groups take the baseline curve, as the null has it, each with its own censoring.
    return {sub_distribution(control, model.control_censoring, longest),
            sub_distribution(control, model.treatment_censoring, longest), entry_quantiles(model.accrual), n - treated,
            treated};
}

// The end of accrual.
double last_entry(const AccrualSchedule& accrual)
{
    if (accrual.pieces == 0) return accrual.period;
    const auto last = static_cast<std::size_t>(accrual.pieces);
    // The piece at index `pieces` is taken as the last one.
    return double(accrual.starts[last]) + double(accrual.lengths[last]);
}

double time_of(const ExpectedEvents& expected, double count, double longest)
{
    double lo = 0;
    double hi = longest;
    // If expected.at grows with t, lo stays below the count and hi at or above it. Sixty halvings
    // of [0, longest] leave a width far below the grid step, and a count that is never reached
    // leaves hi at longest.
    for (int i = 0; i < bisections; ++i) {
        const double mid = 0.5 * (lo + hi);
        (expected.at(mid) < count ? lo : hi) = mid;
    }
    return hi;
}

} // namespace

double expected_events(const TrialModel& model, int n, double t)
{
    // The grid reaches one step past t so that interpolation at t stays inside it. A negative t
    // builds a one-step grid, and every F(t - e) is then 0.
    return expected_events_of(model, n, std::max(t, 0.0) + step).at(t);
}

void expected_event_times(const TrialDesign& design, const TrialModel& model, int n, int K, AnalysisArray& times)
{
    const double longest = last_entry(model.accrual) + longest_follow_up;
    const ExpectedEvents expected = expected_events_of(model, n, longest);
    // Capping at all but a thousandth of the expected total keeps every count reachable before
    // longest. With 400 events expected, an analysis asking for 450 takes the time of 399.6.
    const double reachable = 0.999 * expected.at(longest);
    for (int k = 1; k <= K; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const double count = std::min(double(design.analysis_events[at]), reachable);
        double t = time_of(expected, count, longest);
        // The given latest time of each analysis caps its expected time.
        if (design.latest_times_given == 1) t = std::min(t, double(design.latest_analysis_times[at]));
        times[at] = static_cast<float>(t);
    }
}

} // namespace trialsim
