#pragma once
// The smallest whole number of subjects whose simulated power reaches a
// target: the target is bracketed from a starting size (halving below it,
// doubling above it), then the bracket is bisected. Every size is simulated
// from the design's seed, so that the powers share their random numbers and
// differ by the sample size, not by noise.

#include <functional>
#include <map>

namespace trialsim
{

struct PowerEstimate {
    double power = 0;
    double se = 0;
};

struct SampleSizeSearch {
    bool reached = false;                // false: not even the largest size reaches the target
    int chosen = 0;                      // the size found; when not reached, the largest
    std::map<int, PowerEstimate> powers; // every size simulated
};

/// Searches [smallest, largest] from `start`; `power_at` simulates one size.
/// When reached, power(chosen) >= target and, unless chosen is `smallest`,
/// power(chosen - 1) < target.
SampleSizeSearch search_sample_size(int smallest, int largest, int start, double target,
                                    const std::function<PowerEstimate(int)>& power_at);

/// The simulations per point after which the powers of `sizes` would lie
/// more than two standard errors from the target: 4 p (1 - p) / (p - target)^2
/// at the nearest of them. 0 when they do already; -1 when one equals the target.
long long simulations_to_settle(const std::vector<PowerEstimate>& powers, double target);

} // namespace trialsim
