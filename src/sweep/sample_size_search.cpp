#include "sweep/sample_size_search.h"

#include <algorithm>
#include <cmath>

namespace trialsim {

namespace {

double power_of(const PointPower& power)
{
    return power.simulations > 0 ? static_cast<double>(power.rejections) / power.simulations : 0;
}

class Search {
public:
    Search(const SearchRange& range, double target, const std::function<PointPower(double value, int number)>& power_at)
        : range_(range), target_(target), power_at_(power_at)
    {}

    double clamped(double value) const
    {
        if (range_.whole) value = std::round(value);
        return std::clamp(value, range_.smallest, range_.largest);
    }

    bool reaches(double value)
    {
        const int number = static_cast<int>(result.points.size());
        result.points.push_back({value, number, power_at_(value, number), false});
        return power_of(result.points.back().power) >= target_;
    }

    // Brackets the target between two simulated values; false when the
    // smallest already reaches it or the largest does not.
    bool bracket(double& low, double& high)
    {
        double value = clamped(range_.start);
        if (reaches(value)) {
            for (high = value; high > range_.smallest; high = low) {
                low = clamped(range_.whole ? std::floor(high / 2) : high / 2);
                if (!reaches(low)) return true;
            }
            result.outcome = SearchOutcome::smallest_reaches;
            result.answer = range_.smallest;
            return false;
        }
        for (low = value; low < range_.largest; low = high) {
            high = clamped(2 * low);
            if (reaches(high)) return true;
        }
        result.outcome = SearchOutcome::largest_falls_short;
        result.answer = range_.largest;
        return false;
    }

    // Simulates points_per_round points spread evenly in t over [low, high].
    void spread(double low_t, double high_t)
    {
        for (int i = 0; i < points_per_round; ++i) {
            const double t = low_t + (high_t - low_t) * i / (points_per_round - 1);
            reaches(clamped(t * t));
        }
    }

    // Fits the points whose t lies in [low_t, high_t]; false when the power does not rise.
    bool fit(double low_t, double high_t)
    {
        std::vector<BinomialPoint> fitted;
        for (SearchPoint& point : result.points) {
            const double t = std::sqrt(point.value);
            point.fitted = t >= low_t && t <= high_t;
            if (point.fitted) fitted.push_back({t, point.power.rejections, point.power.simulations});
        }
        result.fit = fit_probit(fitted);
        return result.fit.fitted && result.fit.slope > 0;
    }

    // Spreads points over [low_t, high_t] and fits them. A curve too steep for
    // the points (every point at 0 or 1 but one) has no finite fit: the window
    // then narrows to two neighbouring points whose powers lie either side of
    // the target, and is spread again.
    bool fit_round(double low_t, double high_t)
    {
        for (int attempt = 0; attempt < most_narrowings; ++attempt) {
            spread(low_t, high_t);
            if (fit(low_t, high_t)) return true;
            if (!straddle(low_t, high_t)) return false;
        }
        return false;
    }

    // The closest pair of points in [low_t, high_t], the first below the target and the second
    // reaching it; false when there is none.
    bool straddle(double& low_t, double& high_t) const
    {
        std::vector<const SearchPoint*> window;
        for (const SearchPoint& point : result.points) {
            const double t = std::sqrt(point.value);
            if (t >= low_t && t <= high_t) window.push_back(&point);
        }
        std::sort(window.begin(), window.end(),
                  [](const SearchPoint* a, const SearchPoint* b) { return a->value < b->value; });
        for (std::size_t i = 0; i + 1 < window.size(); ++i)
            if (power_of(window[i]->power) < target_ && power_of(window[i + 1]->power) >= target_ &&
                window[i]->value < window[i + 1]->value) {
                low_t = std::sqrt(window[i]->value);
                high_t = std::sqrt(window[i + 1]->value);
                return true;
            }
        return false;
    }

    SampleSizeSearch result;

private:
    const SearchRange& range_;
    double target_;
    const std::function<PointPower(double value, int number)>& power_at_;
};

} // namespace

SampleSizeSearch search_sample_size(const SearchRange& range, double target,
                                    const std::function<PointPower(double value, int number)>& power_at)
{
    Search search(range, target, power_at);
    SampleSizeSearch& result = search.result;
    double low = 0;
    double high = 0;
    if (!search.bracket(low, high)) return result;
    const double smallest_t = std::sqrt(range.smallest);
    const double largest_t = std::sqrt(range.largest);
    double low_t = std::sqrt(low);
    double high_t = std::sqrt(high);
    if (!search.fit_round(low_t, high_t)) return result;
    Crossing found = crossing(result.fit, target);
    for (int round = 0; round < most_refinements; ++round) {
        const double center = std::clamp(found.t, smallest_t, largest_t);
        // Whole values: wide enough for the round's points to be different values.
        const double fewest = range.whole ? points_per_round / (4 * center) : 0;
        const double half = std::max(window_half_probit / result.fit.slope, fewest);
        low_t = std::max(smallest_t, center - half);
        high_t = std::min(largest_t, center + half);
        if (!search.fit_round(low_t, high_t)) return result;
        found = crossing(result.fit, target);
        const double quarter = (high_t - low_t) / 4;
        if (found.t >= low_t + quarter && found.t <= high_t - quarter) break;
    }
    if (found.t <= smallest_t) {
        result.outcome = SearchOutcome::smallest_reaches;
        result.answer = range.smallest;
        return result;
    }
    if (found.t > largest_t) {
        result.outcome = SearchOutcome::largest_falls_short;
        result.answer = range.largest;
        return result;
    }
    result.outcome = SearchOutcome::found;
    result.answer = found.t * found.t;
    const double lower_t = std::max(0.0, found.t - interval_quantile * found.se);
    const double upper_t = found.t + interval_quantile * found.se;
    result.lower = lower_t * lower_t;
    result.upper = upper_t * upper_t;
    return result;
}

long long simulations_for_width(int simulations, double width, double wanted)
{
    if (!(wanted > 0) || !(width > 0)) return 0;
    const double ratio = width / wanted;
    return static_cast<long long>(std::ceil(simulations * ratio * ratio));
}

} // namespace trialsim
