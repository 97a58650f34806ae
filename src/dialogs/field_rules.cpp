#include "dialogs/field_rules.h"

#include <cstddef>

namespace trialsim {

int at_least_one(int count)
{
    return count <= 0 ? 1 : count;
}

float type1_error_rule(float error)
{
    return error <= 1.0e-6f ? 0.05f : error;
}

float haybittle_b_rule(float b)
{
    return b <= 0.01f ? 3.0f : b;
}

// Spreads the cutpoints evenly only when the last one is below 1e-6. For example, n = 4, span 20
// and a last cutpoint of 0 give 5, 10, 15, 20. Any larger last value leaves every cutpoint as
// typed.
void spread_cutpoints_if_last_below(std::span<float> cutpoints, int n, float span)
{
    if (cutpoints[static_cast<std::size_t>(n)] >= 1.0e-6f)
        return;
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

void curve_survival(std::span<float> survival, int n)
{
    survival[0] = 1.0f;
    float& last = survival[static_cast<std::size_t>(n)];
    if (last < curve_survival_floor)
        last = curve_survival_floor;
}

} // namespace trialsim
