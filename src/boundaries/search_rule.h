#pragma once
// The numerical rule of the boundary search: its nodes, weights, steps and
// limits.

#include <array>

#include "boundaries/boundary_search.h"
#include "boundaries/normal_distribution.h"
#include "design/trial_design.h"

namespace trialsim::search_rule {

inline constexpr int num_nodes = 12;
using NodeArray = std::array<float, num_nodes + 1>; // [1..12]

// The positive half of the 24-point Gauss-Legendre rule on (-1, 1):
// Abramowitz and Stegun, Handbook of Mathematical Functions (1964), Table
// 25.4, n = 24, given to 15 digits and rounded here to single precision.
inline constexpr NodeArray nodes = {
    0.0f,
    0.064056892862606f,
    0.191118867473616f,
    0.315042679696163f,
    0.433793507626045f,
    0.545421471388839f,
    0.648093651936975f,
    0.740124191578554f,
    0.820001985973902f,
    0.886415527004401f,
    0.938274552002732f,
    0.974728555971309f,
    0.995187219997021f,
};
inline constexpr NodeArray weights = {
    0.0f,
    0.127938195346752f,
    0.125837456346828f,
    0.121670472927803f,
    0.115505668053725f,
    0.107444270115965f,
    0.097618652104113f,
    0.086190161531953f,
    0.073346481411080f,
    0.059298584915436f,
    0.044277438817419f,
    0.028531388628933f,
    0.012341229799987f,
};

inline constexpr float search_step = 0.005f;
inline constexpr float half_search_step = 0.0025f;
inline constexpr float search_limit = 5.0f;
inline constexpr float equal_spacing_information = 1.0e-4f;
inline constexpr float smallest_first_fraction = 1.0e-8f;
inline constexpr float smallest_increment = 1.0e-5f;

/// z(1 - alpha / sides), the boundary of a single look; 5.0 when the quantile fails.
inline float fixed_sample_boundary(float alpha, int sides)
{
    int ifault = 0;
    const float z = normal_quantile(1.0f - alpha / static_cast<float>(sides), ifault);
    return ifault == 1 ? no_stop_boundary : z;
}

/// Information fractions f(1..k), f(k) = 1; equally spaced when the final
/// information is 1.0E-4 or less.
inline void information_fractions(int k, const AnalysisArray& info, AnalysisArray& f)
{
    const bool equal_spacing = info[k] <= equal_spacing_information;
    for (int i = 1; i <= k; ++i)
        f[i] = equal_spacing ? static_cast<float>(i) / static_cast<float>(k) : info[i] / info[k];
}

/// A look can carry the density forward only if it lies strictly before the
/// final look: one at or beyond the final information holds no data that the
/// final look lacks, and would leave the final step without spread.
inline bool before_final(float fraction) { return fraction < 1.0f; }

/// The first look before k with a fraction of at least 1.0E-8; 0 for none.
inline int first_kept_analysis(int k, const AnalysisArray& f)
{
    for (int m = 1; m < k; ++m)
        if (f[m] >= smallest_first_fraction && before_final(f[m])) return m;
    return 0;
}

} // namespace trialsim::search_rule
