#include "boundaries/boundary_search.h"

#include <array>
#include <cmath>

#include "boundaries/normal_distribution.h"
#include "boundaries/search_rule.h"
#include "boundaries/vector_boundary_search.h"
#include "numerics/vector_exp.h"

namespace trialsim {

namespace {

using namespace search_rule;

// The sub-density, at the next look, of a Brownian motion that was inside
// (-w_prev, w_prev) at the previous look with sub-density F on the grid
// w_prev * u(l), after a further spread sd, is dens of numerics/vector_exp.h:
// the sub-density is even, so each positive node carries its mirror point
// too. The search evaluates it through the kernels of a set, the scalar
// reference or a vectorised one that gives the same bits.

// Densities are evaluated this many search steps ahead, one step per lane of
// the widest kernel; the search needs hundreds of steps, so the few evaluated
// past the end cost little.
constexpr int batch = 16;

ConditionalDensityTerms terms_of(const NodeArray& previous, float w_prev, float sd)
{
    return conditional_density_terms(nodes.data() + 1, weights.data() + 1, previous.data() + 1, w_prev, sd);
}

// The trapezoid search of search_boundary, with the densities of the next
// `batch` steps computed together.
bool solve_for_boundary(KernelSet kernel, const ConditionalDensityTerms& dens, float target, float& boundary)
{
    float ys[batch];
    float fs[batch];
    // The first batch starts with the density at 0, the others with the
    // next step.
    ys[0] = 0.0f;
    ys[1] = search_step;
    int first = 1;
    for (int i = 2; i < batch; ++i) ys[i] = ys[i - 1] + search_step;
    vector_conditional_density(kernel, dens, ys, fs, batch);
    float f_prev = fs[0];
    float probability = 0.0f;
    for (;;) {
        for (int i = first; i < batch; ++i) {
            const float f_y = fs[i];
            probability = probability + (f_y + f_prev) * half_search_step;
            if (probability > target) {
                const float y0 = ys[i] - search_step;
                const float probability_before = probability - (f_y + f_prev) * half_search_step;
                const float remainder = target - probability_before;
                const float y_star = y0 + search_step * remainder / (probability - probability_before);
                const float f_star = conditional_density(dens, y_star);
                boundary = y0 + 2.0f * remainder / (f_prev + f_star);
                return true;
            }
            if (ys[i] + search_step > search_limit) return false;
            f_prev = f_y;
        }
        ys[0] = ys[batch - 1] + search_step;
        for (int i = 1; i < batch; ++i) ys[i] = ys[i - 1] + search_step;
        vector_conditional_density(kernel, dens, ys, fs, batch);
        first = 0;
    }
}

} // namespace

void vector_search_boundary(KernelSet kernel, int k, const AnalysisArray& info, const AnalysisArray& alpha_cum,
                            int sides, int& failed, AnalysisArray& c)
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
    const float root_m = std::sqrt(f[m]);
    for (int n = 1; n <= num_nodes; ++n) density[n] = normal_density(nodes[n] * c[m]) / root_m;
    float previous_fraction = f[m];
    float w_prev = c[m] * root_m;

    for (int i = m + 1; i < k; ++i) {
        const float delta = f[i] - previous_fraction;
        if (!(delta >= smallest_increment) || !before_final(f[i])) continue;
        const ConditionalDensityTerms dens = terms_of(density, w_prev, std::sqrt(delta));
        const float w_i = c[i] * std::sqrt(f[i]);
        float grid[num_nodes];
        for (int n = 1; n <= num_nodes; ++n) grid[n - 1] = w_i * nodes[n];
        vector_conditional_density(kernel, dens, grid, density.data() + 1, num_nodes);
        previous_fraction = f[i];
        w_prev = w_i;
    }

    const ConditionalDensityTerms final_density = terms_of(density, w_prev, std::sqrt(1.0f - previous_fraction));
    float boundary = no_stop_boundary;
    if (!solve_for_boundary(kernel, final_density, target, boundary)) failed = 1;
    c[k] = boundary;
}

void search_boundary(int k, const AnalysisArray& info, const AnalysisArray& alpha_cum, int sides, int& failed,
                     AnalysisArray& c)
{
    vector_search_boundary(KernelSet::scalar, k, info, alpha_cum, sides, failed, c);
}

} // namespace trialsim
