#include "boundaries/sound_boundary.h"

#include <cmath>

#include "boundaries/boundary_search.h"
#include "boundaries/null_crossing.h"
#include "boundaries/search_rule.h"

namespace trialsim {

namespace {

using namespace search_rule;

// Measured against null_crossing over two-look designs: below a spread of
// 0.07 of the boundary the 12-node rule starts to miss its error by more
// than 0.1%; the margin covers the error that several steps add up.
constexpr float smallest_trusted_spread = 0.15f;
constexpr double relative_tolerance = 0.005;
constexpr double absolute_tolerance = 1.0e-7;

bool step_too_narrow(float delta, float w_prev) { return std::sqrt(delta) < smallest_trusted_spread * w_prev; }

// The error that analysis k may have spent, on the two-sided scale that the
// search uses (a one-sided test at alpha is the symmetric test at 2 alpha).
double two_sided_error(float alpha, int sides) { return (sides == 1 ? 2.0 : 1.0) * static_cast<double>(alpha); }

bool misses(const NullCrossing& crossing, double error, int failed, float boundary)
{
    const double tolerance = relative_tolerance * error + absolute_tolerance;
    const double spent = crossing.stopping_probability(boundary);
    if (failed != 0) return spent < error - tolerance; // the search gave up on a boundary that holds
    return std::fabs(spent - error) > tolerance;
}

} // namespace

bool search_may_be_inaccurate(int k, const AnalysisArray& info, const AnalysisArray& c)
{
    if (k < 2) return false;
    AnalysisArray f{};
    information_fractions(k, info, f);
    for (int i = 1; i < k; ++i)
        if (f[i] >= smallest_first_fraction && !before_final(f[i])) return true;
    const int m = first_kept_analysis(k, f);
    if (m == 0) return false;
    float previous = f[m];
    float w_prev = c[m] * std::sqrt(f[m]);
    for (int i = m + 1; i < k; ++i) {
        const float delta = f[i] - previous;
        if (!(delta >= smallest_increment) || step_too_narrow(delta, w_prev)) return true;
        previous = f[i];
        w_prev = c[i] * std::sqrt(f[i]);
    }
    return step_too_narrow(1.0f - previous, w_prev);
}

void keep_boundary_sound(int k, const AnalysisArray& info, const AnalysisArray& alpha_cum, int sides, int& failed,
                         AnalysisArray& c)
{
    if (!search_may_be_inaccurate(k, info, c)) return;
    const NullCrossing crossing(k, info, c);
    const double error = two_sided_error(alpha_cum[k], sides);
    if (!misses(crossing, error, failed, c[k])) return;
    double boundary = no_stop_boundary;
    if (crossing.boundary_for(error, no_stop_boundary, c[k], boundary)) {
        failed = 0;
        c[k] = static_cast<float>(boundary);
    } else {
        failed = 1;
        c[k] = no_stop_boundary;
    }
}

} // namespace trialsim
