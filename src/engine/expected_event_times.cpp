#include "engine/expected_event_times.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/allocation_ratio.h"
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
    const auto nodes = static_cast<std::size_t>(longest / step) + 2;
    SubDistribution f;
    f.values.resize(nodes);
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

// (1 / R) times the integral over entry e in [0, min(t, R)] of F(t - e), by the midpoint rule.
double share_seen(const SubDistribution& f, double R, double t)
{
    const double end = std::min(t, R);
    if (end <= 0) return 0;
    const int pieces = std::max(1, static_cast<int>(std::ceil(end / step)));
    const double width = end / pieces;
    double sum = 0;
    for (int i = 0; i < pieces; ++i) sum += f.at(t - (i + 0.5) * width);
    return sum * width / R;
}

struct ExpectedEvents {
    SubDistribution control;
    SubDistribution treatment;
    double R;
    int control_size;
    int treatment_size;

    double at(double t) const
    {
        return control_size * share_seen(control, R, t) + treatment_size * share_seen(treatment, R, t);
    }
};

ExpectedEvents expected_events_of(const TrialModel& model, int n, double longest)
{
    const auto control = [&](double s) { return double(survival_at(model.baseline, float(s))); };
    const int treated = treatment_group_size(n, model.allocation_treatment, model.allocation_control);
    return {sub_distribution(control, model.control_censoring, longest),
            sub_distribution(control, model.treatment_censoring, longest), model.accrual_period, n - treated, treated};
}

double time_of(const ExpectedEvents& expected, double count, double longest)
{
    double lo = 0;
    double hi = longest;
    for (int i = 0; i < bisections; ++i) {
        const double mid = 0.5 * (lo + hi);
        (expected.at(mid) < count ? lo : hi) = mid;
    }
    return hi;
}

} // namespace

double expected_events(const TrialModel& model, int n, double t)
{
    return expected_events_of(model, n, std::max(t, 0.0) + step).at(t);
}

void expected_event_times(const TrialDesign& design, const TrialModel& model, int n, int K, AnalysisArray& times)
{
    const double longest = model.accrual_period + longest_follow_up;
    const ExpectedEvents expected = expected_events_of(model, n, longest);
    const double reachable = 0.999 * expected.at(longest);
    for (int k = 1; k <= K; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const double count = std::min(double(design.analysis_events[at]), reachable);
        double t = time_of(expected, count, longest);
        if (design.latest_times_given == 1) t = std::min(t, double(design.latest_analysis_times[at]));
        times[at] = static_cast<float>(t);
    }
}

} // namespace trialsim
