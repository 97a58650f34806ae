/*
 * Checks a field's normalised value, each check returning an empty view to accept it or a short
 * reason to refuse it. Array checks read elements from 1, or from 0 where an anchor is held, up to
 * the count they are given. Bounds are written as negated comparisons where a NaN must fail, since
 * !(x >= low) is true for NaN while x < low is not.
 */
#include "design/field_checks.h"

#include <cmath>
#include <cstddef>

#include "design/trial_design.h"
#include "design/field_rules.h"
#include "design/sample_size.h"
#include "numerics/subtractive_generator.h"

namespace trialsim {
namespace {

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// Bounds are inclusive, from first to last; a NaN element fails both comparisons and so counts as
// outside.
bool all_within(std::span<const float> values, int first, int last, float low, float high)
{
    for (int i = first; i <= last; ++i)
        if (!(values[at(i)] >= low && values[at(i)] <= high)) return false;
    return true;
}

Refusal weight_power_check(std::span<const float> powers, int m, Refusal reason)
{
    return all_within(powers, 1, m, 0.0f, largest_weight_power) ? Refusal{} : reason;
}

} // namespace

Refusal type1_error_check(float error) { return error < 1.0f ? Refusal{} : "type I error must be below 1"; }

Refusal sample_size_check(float rate, const TrialDesign& design)
{
    // The sample size is the whole part of period times rate: below 1, a
    // trial of no subject would be simulated and report a power of 0.
    return rate * design.accrual_period >= 1.0f ? Refusal{}
                                                : "the sample size (accrual period times accrual rate) is below 1";
}

Refusal num_sides_check(int sides) { return sides == 1 || sides == 2 ? Refusal{} : "number of sides must be 1 or 2"; }

Refusal seed_check(int seed)
{
    return generator_takes_seed(seed)
               ? Refusal{}
               : "the random number generator cannot start from this seed; every seed from -161803392 to "
                 "161803392 works";
}

Refusal analysis_times_check(std::span<const float> times, int k)
{
    // Equal neighbours pass, so two analyses may share a time; only the last time is compared with
    // the limit, which bounds the rest once none decreases.
    for (int i = 2; i <= k; ++i)
        if (times[at(i)] < times[at(i - 1)]) return "analysis times must not decrease";
    if (!(times[at(k)] <= latest_analysis_time)) return "analysis times must be at most 1000 years";
    return {};
}

Refusal analysis_events_check(std::span<const float> counts, int k)
{
    // A count such as 2.5 fails the floor comparison; 0 or NaN fails the lower bound.
    for (int i = 1; i <= k; ++i)
        if (!(counts[at(i)] >= 1.0f) || counts[at(i)] != std::floor(counts[at(i)]))
            return "event counts must be whole numbers of at least 1";
    // Strictly increasing: 100, 100 is refused, unlike equal analysis times.
    for (int i = 2; i <= k; ++i)
        if (!(counts[at(i)] > counts[at(i - 1)])) return "event counts must increase";
    return {};
}

Refusal analysis_events_within_sample(std::span<const float> counts, int k, const TrialDesign& design)
{
    // The trial has no more events than subjects: a larger count could never be reached.
    const float subjects = static_cast<float>(design_sample_size(design));
    // Only element k is compared; accept_analysis_events runs analysis_events_check first, whose
    // increasing counts make it the largest.
    return counts[at(k)] <= subjects ? Refusal{} : "event counts must be at most the number of subjects";
}

Refusal latest_analysis_times_check(std::span<const float> times, int k)
{
    if (!(times[at(1)] > 0.0f)) return "latest times must be above 0";
    for (int i = 2; i <= k; ++i)
        if (!(times[at(i)] > times[at(i - 1)])) return "latest times must increase";
    if (!(times[at(k)] <= latest_analysis_time)) return "latest times must be at most 1000 years";
    return {};
}

Refusal curve_cutpoints_check(std::span<const float> cutpoints, int n)
{
    float previous = 0.0f; // every curve starts at time 0
    for (int i = 1; i <= n; ++i) {
        // Ties are refused, so every interval has a positive length; cutpoints 2, 2 after the
        // start at 0 fail at the second 2.
        if (!(cutpoints[at(i)] > previous)) return "cutpoints must increase from 0";
        previous = cutpoints[at(i)];
    }
    return {};
}

Refusal curve_survival_check(std::span<const float> survival, int n)
{
    // The range covers element 0, the anchor, as well.
    if (!all_within(survival, 0, n, 0.0f, 1.0f)) return "survival must lie between 0 and 1";
    for (int i = 1; i <= n; ++i) {
        // Example: 1, 0.000005, 0 becomes 1, 0.000005, 0.00001 under curve_survival, an increase
        // at the last value, so the longer message explains it.
        if (survival[at(i)] <= survival[at(i - 1)]) continue;
        // The last value may have been raised to the floor of the curves' rule.
        return i == n && survival[at(n)] == curve_survival_floor
                   ? "survival must not increase (a last value below 0.00001 counts as 0.00001)"
                   : "survival must not increase";
    }
    return {};
}

Refusal hazard_ratios_check(std::span<const float> ratios, int n)
{
    // The negated comparison refuses NaN along with ratios below the limit.
    for (int i = 1; i <= n; ++i)
        if (!(ratios[at(i)] >= smallest_hazard_ratio)) return "hazard ratios must be at least 0.000001";
    return {};
}

Refusal crossover_rates_check(std::span<const float> rates, int n)
{
    return all_within(rates, 1, n, 0.0f, 1.0f) ? Refusal{} : "crossover rates must lie between 0 and 1";
}

Refusal rho_check(std::span<const float> rho, int m)
{
    return weight_power_check(rho, m, "rho must lie between 0 and 5");
}

Refusal tau_check(std::span<const float> tau, int m)
{
    return weight_power_check(tau, m, "tau must lie between 0 and 5");
}

} // namespace trialsim
