#include "boundaries/null_crossing.h"

#include <algorithm>
#include <cmath>

#include "numerics/gaussian_sum.h"

namespace trialsim {

namespace {

// Beyond this many standard deviations a normal density is below 1E-9 of
// its peak, and the mass beyond is below 1E-10: far below what a check of
// an error of 0.5% needs.
constexpr double reach = 6.5;
// Panel width in spreads of the narrowest step that meets a grid.
constexpr double panel_spreads = 3.0;
constexpr double inverse_root_two_pi = 0.398942280401432678;
constexpr double inverse_root_two = 0.707106781186547524;

double density(double x) { return inverse_root_two_pi * std::exp(-0.5 * x * x); }

double lower_tail(double x) { return 0.5 * std::erfc(-x * inverse_root_two); }

struct Look {
    double fraction = 0.0;
    double half_width = 0.0; // the boundary on the Brownian scale, c * sqrt(f)
};

struct LookList {
    Look looks[max_analyses + 1];
    int count = 0;
};

double fraction_of(int i, int k, const AnalysisArray& info)
{
    if (info[k] <= 1.0e-4f) return static_cast<double>(i) / k;
    return static_cast<double>(info[i]) / static_cast<double>(info[k]);
}

// The looks before k that hold information, on a non-decreasing information
// scale that ends at 1, with the looks that coincide merged: a merged look
// sits where the last of its members sits and stops at the smallest of their
// boundaries.
LookList earlier_looks(int k, const AnalysisArray& info, const AnalysisArray& c)
{
    LookList list;
    double running = 0.0;
    for (int i = 1; i < k; ++i) {
        const double raw = fraction_of(i, k, info);
        if (!(raw >= 1.0e-8)) continue;
        running = std::min(1.0, std::max(running, raw));
        const double width = std::max(0.0, static_cast<double>(c[i])) * std::sqrt(running);
        if (list.count > 0 && running - list.looks[list.count - 1].fraction < coincident_fraction) {
            Look& last = list.looks[list.count - 1];
            last.fraction = running;
            last.half_width = std::min(last.half_width, width);
        } else {
            list.looks[list.count++] = Look{running, width};
        }
    }
    return list;
}

// Gauss-Legendre rule of 6 points on (-1, 1) (Abramowitz and Stegun, Table
// 25.4), used on panels no wider than the narrowest step that meets a grid:
// a normal density of that spread is then integrated to about 1E-9.
constexpr int panel_points = 6;
constexpr double panel_nodes[panel_points] = {-0.932469514203152, -0.661209386466265, -0.238619186083197,
                                              0.238619186083197,  0.661209386466265,  0.932469514203152};
constexpr double panel_weights[panel_points] = {0.171324492379170, 0.360761573048139, 0.467913934572691,
                                                0.467913934572691, 0.360761573048139, 0.171324492379170};

// A sub-density on [0, half width] (it is even), as the points x and the
// products of the rule's weights with the density there.
struct Grid {
    int count = 0;
    double* x = nullptr;
    double* weighted = nullptr;
};

// The points of a look: panels no wider than the narrower of the steps that
// lead into and out of it, up to where its density is still visible.
void lay_out(Grid& grid, const Look& look, double spread_in, double spread_out, int max_points)
{
    const double half_width = std::min(look.half_width, reach * std::sqrt(look.fraction));
    grid.count = 0;
    if (!(half_width > 0.0)) return;
    const double widest = panel_spreads * std::min(spread_in, spread_out);
    int panels = static_cast<int>(std::ceil(half_width / widest));
    panels = std::clamp(panels, 1, max_points / panel_points);
    const double width = half_width / panels;
    for (int p = 0; p < panels; ++p) {
        const double middle = width * (p + 0.5);
        for (int n = 0; n < panel_points; ++n) {
            grid.x[grid.count] = middle + 0.5 * width * panel_nodes[n];
            grid.weighted[grid.count] = 0.5 * width * panel_weights[n];
            ++grid.count;
        }
    }
}

// Nothing has stopped yet: W(f) = sqrt(f) Z.
void first_density(Grid& grid, double fraction)
{
    const double sd = std::sqrt(fraction);
    for (int j = 0; j < grid.count; ++j) grid.weighted[j] *= density(grid.x[j] / sd) / sd;
}

// The sub-density after a further step of spread sd, of the paths that
// stayed inside the previous grid's boundary; each point x of the half grid
// stands for x and -x.
void next_density(const Grid& previous, double sd, Grid& grid)
{
    const double half_precision = 0.5 / (sd * sd);
    const double band = reach * sd;
    int low = 0;
    int high = 0;
    int mirror = previous.count;
    for (int j = 0; j < grid.count; ++j) {
        const double y = grid.x[j];
        while (low < previous.count && previous.x[low] < y - band) ++low;
        while (high < previous.count && previous.x[high] <= y + band) ++high;
        double sum = gaussian_sum(previous.x + low, previous.weighted + low, high - low, y, half_precision);
        // The mirror points -x reach y only when both lie near 0: the points
        // up to band - y, fewer as y rises (both grids ascend).
        while (mirror > 0 && !(previous.x[mirror - 1] <= band - y)) --mirror;
        sum += gaussian_sum(previous.x, previous.weighted, mirror, -y, half_precision);
        grid.weighted[j] *= inverse_root_two_pi * sum / sd;
    }
}

} // namespace

NullCrossing::NullCrossing(int k, const AnalysisArray& info, const AnalysisArray& c)
{
    LookList list = earlier_looks(k, info, c);
    if (list.count > 0 && 1.0 - list.looks[list.count - 1].fraction < coincident_fraction) {
        final_cap_ = list.looks[list.count - 1].half_width;
        --list.count;
    }
    if (list.count == 0) return;
    has_earlier_ = true;

    double scratch_x[max_nodes];
    double scratch_weighted[max_nodes];
    Grid grids[2] = {Grid{0, scratch_x, scratch_weighted}, Grid{0, x_, weighted_}};
    // Alternate so that the last look lands in x_ and weighted_.
    int current = (list.count % 2 == 1) ? 1 : 0;
    double previous_fraction = 0.0;
    for (int g = 0; g < list.count; ++g) {
        const Look& look = list.looks[g];
        const double next_fraction = g + 1 < list.count ? list.looks[g + 1].fraction : 1.0;
        const double spread_in = std::sqrt(look.fraction - previous_fraction);
        const double spread_out = std::sqrt(next_fraction - look.fraction);
        Grid& grid = grids[current];
        lay_out(grid, look, spread_in, spread_out, max_nodes);
        if (g == 0)
            first_density(grid, look.fraction);
        else
            next_density(grids[1 - current], spread_in, grid);
        previous_fraction = look.fraction;
        current = 1 - current;
    }
    const Grid& last = grids[1 - current];
    num_nodes_ = last.count;
    final_spread_ = std::sqrt(1.0 - previous_fraction);
}

double NullCrossing::continuation(double w_final) const
{
    const double w = std::max(0.0, std::min(w_final, final_cap_));
    if (!has_earlier_) return 2.0 * lower_tail(w) - 1.0;
    // Points well inside the final boundary surely stay, points well beyond
    // it surely leave; only those within reach of it need the tail areas.
    const double band = reach * final_spread_;
    double sum = 0.0;
    for (int l = 0; l < num_nodes_; ++l) {
        const double x = x_[l];
        if (x > w + band) break;
        if (x < w - band && x > band - w) {
            sum += weighted_[l];
            continue;
        }
        sum += weighted_[l] * (lower_tail((w - x) / final_spread_) - lower_tail((-w - x) / final_spread_));
    }
    return 2.0 * sum;
}

double NullCrossing::continuation_slope(double w_final) const
{
    if (w_final > final_cap_) return 0.0;
    const double w = std::max(0.0, w_final);
    if (!has_earlier_) return 2.0 * density(w);
    const double half_precision = 0.5 / (final_spread_ * final_spread_);
    const double sum = gaussian_sum(x_, weighted_, num_nodes_, w, half_precision) +
                       gaussian_sum(x_, weighted_, num_nodes_, -w, half_precision);
    return 2.0 * inverse_root_two_pi * sum / final_spread_;
}

double NullCrossing::stopping_probability(double c_final) const { return 1.0 - continuation(c_final); }

bool NullCrossing::boundary_for(double alpha, double limit, double& c_final) const
{
    return boundary_for(alpha, limit, 0.5 * std::min(limit, final_cap_), c_final);
}

bool NullCrossing::boundary_for(double alpha, double limit, double guess, double& c_final) const
{
    const double target = 1.0 - alpha;
    double high = std::min(limit, final_cap_);
    if (continuation(high) < target) return false;
    double low = 0.0;
    // Newton's method kept inside a bracket that bisection narrows whenever
    // a step would leave it.
    double w = guess > low && guess < high ? guess : 0.5 * (low + high);
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double gap = continuation(w) - target;
        if (gap > 0.0)
            high = w;
        else
            low = w;
        if (high - low < 1.0e-9) break;
        const double slope = continuation_slope(w);
        double next = slope > 0.0 ? w - gap / slope : 0.5 * (low + high);
        if (!(next > low && next < high)) next = 0.5 * (low + high);
        if (std::fabs(next - w) < 1.0e-10) {
            w = next;
            break;
        }
        w = next;
    }
    c_final = w;
    return true;
}

} // namespace trialsim
