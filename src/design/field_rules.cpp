/*
 * Implements the normalisation rules: each compares a value, or chosen elements of an array, with
 * a threshold and substitutes a fixed default, leaving every other value as given.
 */
#include "design/field_rules.h"

#include <cstddef>

namespace trialsim {

int at_least_one(int count) { return count <= 0 ? 1 : count; }

float positive_or_ten(float value) { return value <= 0.0f ? 10.0f : value; }

int two_sides_unless_given(int sides) { return sides <= 0 ? 2 : sides; }

int built_in_seed_for_zero(int seed) { return seed == 0 ? built_in_seed : seed; }

int thousand_unless_given(int count) { return count <= 0 ? 1000 : count; }

void last_time_at_least_zero(std::span<float> times, int k)
{
    float& last = times[static_cast<std::size_t>(k)];
    // Only element k is examined; the earlier times are left for analysis_times_check.
    if (last <= 0.0f) last = 10.0f;
}

float type1_error_rule(float error) { return error <= 1.0e-6f ? 0.05f : error; }

float haybittle_b_rule(float b) { return b <= 0.01f ? 3.0f : b; }

void upper_boundary_rule(std::span<float> boundary, int k)
{
    // Each element is replaced on its own, so 0, 2.5 becomes 1.96, 2.5.
    for (float& value : boundary.subspan(1, static_cast<std::size_t>(k)))
        if (value <= 1.0e-5f) value = 1.96f;
}

void spread_cutpoints_if_last_below(std::span<float> cutpoints, int n, float span)
{
    const float last = cutpoints[static_cast<std::size_t>(n)];
    // A NaN last cutpoint fails both comparisons and is left for the check.
    if (!(last >= 0.0f && last < 1.0e-6f)) return;
    // For n = 4 and a span of 10, the cutpoints become 2.5, 5, 7.5, 10.
    for (int i = 1; i <= n; ++i)
        cutpoints[static_cast<std::size_t>(i)] = static_cast<float>(i) * span / static_cast<float>(n);
}

void survival_curve_cutpoints(std::span<float> cutpoints, int n)
{
    cutpoints[0] = 0.0f;
    spread_cutpoints_if_last_below(cutpoints, n, 10.0f);
}

void censoring_curve_cutpoints(std::span<float> cutpoints, int n)
{
    cutpoints[0] = 0.0f;
    spread_cutpoints_if_last_below(cutpoints, n, 20.0f);
}

void alt_cutpoints_rule(std::span<float> cutpoints, int n) { spread_cutpoints_if_last_below(cutpoints, n, 10.0f); }

void curve_survival(std::span<float> survival, int n)
{
    survival[0] = 1.0f;
    float& last = survival[static_cast<std::size_t>(n)];
    // Only element n is raised; a zero in an earlier element stays.
    if (last >= 0.0f && last < curve_survival_floor) last = curve_survival_floor;
}

} // namespace trialsim
