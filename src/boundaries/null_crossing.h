#pragma once
// The probability, under the null hypothesis, that a statistic with given
// boundaries stops by analysis k, computed in double precision on grids that
// follow the information increments. It serves as the yardstick for the
// fixed 12-node search (boundary_search.h), which is fast and exact to its
// own rule but loses its accuracy once the information hardly grows between
// looks: the spread of the step then falls below the spacing of its nodes.

#include "design/trial_design.h"

namespace trialsim {

/// Looks whose information fractions differ by less than this are one look:
/// the statistic moves by at most sqrt(2.5E-5) = 0.005 between them, which
/// changes a crossing probability by about 1E-4 of the density at the boundary.
inline constexpr double coincident_fraction = 2.5e-5;

/// The looks 1..k of one boundary computation on the Brownian scale:
/// fractions f(i) = info[i] / info[k] (i / k when info[k] is 1.0E-4 or less),
/// made non-decreasing and at most 1, and the boundaries c[1..k-1] already
/// in use. Looks below the fraction 1.0E-8 hold no information and are left
/// out, as are looks that coincide with a later one (their boundaries merge:
/// the smaller one rules).
class NullCrossing {
public:
    NullCrossing(int k, const AnalysisArray& info, const AnalysisArray& c);

    /// P(|Z(i)| >= c(i) for some i <= k) when the final boundary is c_final.
    double stopping_probability(double c_final) const;

    /// The final boundary whose stopping probability is alpha; false when no
    /// boundary up to `limit` spends that little (the looks before k already
    /// spend more, or the boundary lies beyond the limit).
    bool boundary_for(double alpha, double limit, double& c_final) const;
    /// The same, starting the search from `guess`.
    bool boundary_for(double alpha, double limit, double guess, double& c_final) const;

private:
    double continuation(double w_final) const;
    double continuation_slope(double w_final) const;

    // Enough for panels of 3 spreads of sqrt(coincident_fraction) up to 6.5.
    static constexpr int max_nodes = 6 * 600;

    // The last look before the final one: points x in [0, its boundary] and
    // the rule's weights times its sub-density there (the density is even).
    int num_nodes_ = 0;
    double final_spread_ = 1.0;  // sd of the final step; 1 with no earlier look
    double final_cap_ = 1.0e300; // the smallest earlier boundary merged into the final look
    bool has_earlier_ = false;
    double x_[max_nodes];
    double weighted_[max_nodes];
};

} // namespace trialsim
