#pragma once
// An independent double-precision group sequential boundary: the same null
// model (Brownian motion observed at information fractions t(1..K),
// symmetric continuation regions |Z(i)| < c(i)) but computed on a fine
// Simpson grid on the standardised scale, with the exact normal cdf at the
// last look and bisection for c(K). Slow and accurate; only for tests.

#include <cmath>
#include <cstddef>
#include <vector>

#include "boundaries/reference_normal.h"

namespace trialsim::reference {

/// The sub-density of Z at one look on a Simpson grid over (-c, c).
struct GridDensity {
    std::vector<double> z, g, weight;
    double fraction = 0.0;
};

inline GridDensity simpson_grid(double half_width, double fraction, int intervals)
{
    GridDensity grid;
    grid.fraction = fraction;
    const double h = 2.0 * half_width / intervals;
    for (int i = 0; i <= intervals; ++i) {
        grid.z.push_back(-half_width + h * i);
        grid.weight.push_back(h / 3.0 * (i == 0 || i == intervals ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0)));
    }
    grid.g.assign(grid.z.size(), 0.0);
    return grid;
}

/// The sub-density of continuing at look i = last index of t within |Z| < c,
/// having continued at all looks before. t and c indexed from 0.
inline GridDensity continuation_density(const std::vector<double>& t, const std::vector<double>& c, int intervals = 800)
{
    GridDensity grid = simpson_grid(c[0], t[0], intervals);
    for (std::size_t i = 0; i < grid.z.size(); ++i) grid.g[i] = density(grid.z[i]);
    for (std::size_t look = 1; look < t.size(); ++look) {
        GridDensity next = simpson_grid(c[look], t[look], intervals);
        const double spread = std::sqrt(t[look] - t[look - 1]);
        const double root_prev = std::sqrt(t[look - 1]);
        const double root_now = std::sqrt(t[look]);
        for (std::size_t j = 0; j < next.z.size(); ++j) {
            double sum = 0.0;
            for (std::size_t i = 0; i < grid.z.size(); ++i)
                sum += grid.weight[i] * grid.g[i] * density((next.z[j] * root_now - grid.z[i] * root_prev) / spread);
            next.g[j] = sum * root_now / spread;
        }
        grid = next;
    }
    return grid;
}

/// P(continue at all earlier looks and |Z| < c at fraction t_next).
inline double continuation_probability(const GridDensity& previous, double t_next, double c)
{
    const double spread = std::sqrt(t_next - previous.fraction);
    const double root_prev = std::sqrt(previous.fraction);
    const double root_now = std::sqrt(t_next);
    double p = 0.0;
    for (std::size_t i = 0; i < previous.z.size(); ++i) {
        const double shift = previous.z[i] * root_prev;
        p += previous.weight[i] * previous.g[i] *
             (cdf((c * root_now - shift) / spread) - cdf((-c * root_now - shift) / spread));
    }
    return p;
}

/// The last boundary c(K) at which the two-sided probability of stopping by
/// look K is alpha, given the fractions t(1..K) and c(1..K-1), indexed from 0.
inline double last_boundary(std::vector<double> t, std::vector<double> c, double alpha)
{
    const double t_last = t.back();
    t.pop_back();
    c.resize(t.size());
    const GridDensity previous = continuation_density(t, c);
    double low = 0.0;
    double high = 8.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (low + high);
        if (1.0 - continuation_probability(previous, t_last, mid) > alpha)
            low = mid;
        else
            high = mid;
    }
    return 0.5 * (low + high);
}

} // namespace trialsim::reference
