#include "boundaries/boundary_search.h"

#include <array>
#include <cmath>

#include "boundaries/normal_distribution.h"
#include "boundaries/search_rule.h"

namespace trialsim {

namespace {

using namespace search_rule;

// The sub-density, at the next look, of a Brownian motion that was inside
// (-w_prev, w_prev) at the previous look with sub-density F on the grid
// w_prev * u(l), after a further spread sd. The sub-density is even, so each
// positive node carries its mirror point too.
struct ConditionalDensity {
    const NodeArray& previous;
    float w_prev;
    float sd;

    float operator()(float y) const
    {
        float sum = 0.0f;
        for (int l = 1; l <= num_nodes; ++l) {
            const float x = w_prev * nodes[l];
            sum = sum + weights[l] * previous[l] *
                            (normal_density((x - y) / sd) + normal_density((-x - y) / sd));
        }
        return (w_prev / sd) * sum;
    }
};

// Trapezoid search for the y at which the integral of dens from 0 first
// exceeds target, then one refinement inside the last step. Returns false
// when 5.0 is passed first.
bool solve_for_boundary(const ConditionalDensity& dens, float target, float& boundary)
{
    float f_prev = dens(0.0f);
    float probability = 0.0f;
    float y = search_step;
    float f_y = 0.0f;
    for (;;) {
        f_y = dens(y);
        probability = probability + (f_y + f_prev) * half_search_step;
        if (probability > target) break;
        y = y + search_step;
        if (y > search_limit) return false;
        f_prev = f_y;
    }
    const float y0 = y - search_step;
    const float probability_before = probability - (f_y + f_prev) * half_search_step;
    const float remainder = target - probability_before;
    const float y_star = y0 + search_step * remainder / (probability - probability_before);
    const float f_star = dens(y_star);
    boundary = y0 + 2.0f * remainder / (f_prev + f_star);
    return true;
}

} // namespace

void search_boundary(int k, const AnalysisArray& info, const AnalysisArray& alpha_cum, int sides, int& failed,
                     AnalysisArray& c)
{
    failed = 0;
    if (k == 1) {
        c[1] = fixed_sample_boundary(alpha_cum[1], sides);
        return;
    }
    const float target = sides == 1 ? 0.5f - alpha_cum[k] : (1.0f - alpha_cum[k]) * 0.5f;

    AnalysisArray f{};
    information_fractions(k, info, f);
    const int m = first_kept_analysis(k, f);
    if (m == 0) {
        c[k] = fixed_sample_boundary(alpha_cum[k], sides);
        return;
    }

    NodeArray density{};
    NodeArray next_density{};
    const float root_m = std::sqrt(f[m]);
    for (int n = 1; n <= num_nodes; ++n) density[n] = normal_density(nodes[n] * c[m]) / root_m;
    float previous_fraction = f[m];
    float w_prev = c[m] * root_m;

    for (int i = m + 1; i < k; ++i) {
        const float delta = f[i] - previous_fraction;
        if (!(delta >= smallest_increment) || !before_final(f[i])) continue;
        const ConditionalDensity dens{density, w_prev, std::sqrt(delta)};
        const float w_i = c[i] * std::sqrt(f[i]);
        for (int n = 1; n <= num_nodes; ++n) next_density[n] = dens(w_i * nodes[n]);
        density = next_density;
        previous_fraction = f[i];
        w_prev = w_i;
    }

    const ConditionalDensity final_density{density, w_prev, std::sqrt(1.0f - previous_fraction)};
    float boundary = no_stop_boundary;
    if (!solve_for_boundary(final_density, target, boundary)) failed = 1;
    c[k] = boundary;
}

} // namespace trialsim
