#pragma once
// The value of a design key (a sample size, an accrual period, the final
// analysis time) at which the power reaches a target, read from a smooth
// model of the power rather than from the noisy powers themselves.
//
// The target is bracketed from a starting value by halving or doubling; then
// points spread over the bracket are fitted with a probit model of the power
// against the square root of the value (the probit of a logrank test's power
// grows with the square root of its events), and points are added around the
// fitted crossing, in a window over which the fitted power runs about from
// 0.14 below to 0.1 above a target of 0.8, until the crossing lies in the
// middle half of the window. Where the power rises too steeply for a finite
// fit, a round narrows to neighbouring points either side of the target. The answer is the crossing of the
// last fit, with a 95% interval by the delta method.
//
// Every point is simulated from its own seed: the fit's variance assumes
// independent binomial counts, and independent points average out the noise
// of the power's level, which common random numbers would share.

#include <functional>
#include <vector>

#include "sweep/probit_fit.h"

namespace trialsim {

/// What one simulated point gave for the statistic searched.
struct PointPower {
    int rejections = 0;
    int simulations = 0;
    double events = 0; // expected events at the stop
};

struct SearchPoint {
    double value = 0;
    int number = 0; // from 0, in the order simulated: picks the point's seed
    PointPower power;
    bool fitted = false; // lies in the window of the last fit
};

enum class SearchOutcome {
    found,
    smallest_reaches,    // the smallest value's power already reaches the target
    largest_falls_short, // the largest value's power does not
    no_rise,             // the fitted power does not rise with the value
};

struct SearchRange {
    double smallest = 0;
    double largest = 0;
    double start = 0;
    bool whole = false; // values are whole numbers (sample sizes)
};

struct SampleSizeSearch {
    SearchOutcome outcome = SearchOutcome::no_rise;
    std::vector<SearchPoint> points; // every point, in the order simulated
    ProbitFit fit;                   // over t = sqrt(value), of the points marked fitted
    double answer = 0;               // found: the crossing; otherwise the smallest or largest value
    double lower = 0;                // found: the 95% interval of the crossing
    double upper = 0;
};

/// Points simulated in each round of the fit.
inline constexpr int points_per_round = 8;
/// Half the width of a refining window, in probits of the power.
inline constexpr double window_half_probit = 0.35;
/// Rounds of refinement at most, after the first fit over the bracket.
inline constexpr int most_refinements = 3;
/// Times a round may narrow its window when its points have no finite fit.
inline constexpr int most_narrowings = 4;
/// The normal quantile of a two-sided 95% interval.
inline constexpr double interval_quantile = 1.959963984540054;

/// `power_at(value, number)` simulates one point.
SampleSizeSearch search_sample_size(const SearchRange& range, double target,
                                    const std::function<PointPower(double value, int number)>& power_at);

/// The simulations per point that would narrow an interval of width `width`,
/// got with `simulations` per point, to `wanted`: the width shrinks with the
/// square root of the simulations.
long long simulations_for_width(int simulations, double width, double wanted);

} // namespace trialsim
