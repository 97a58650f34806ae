#pragma once
// A probit model of power against a scale t: power = Phi(a + b (t - center)),
// fitted by maximum likelihood to binomial counts (rejections out of
// simulations) at independent points, and solved for a target power with a
// delta-method interval. The center is the points' mean t, so that a and b
// are nearly uncorrelated and the crossing's variance is well conditioned.

#include <vector>

namespace trialsim {

struct BinomialPoint {
    double t = 0;
    int successes = 0;
    int trials = 0;
};

struct ProbitFit {
    bool fitted = false; // false: too few distinct points, or no finite maximum
    double center = 0;
    double intercept = 0; // a, the probit of the power at the center
    double slope = 0;     // b, per unit of t
    double var_intercept = 0;
    double var_slope = 0;
    double covariance = 0;
};

/// The standard normal distribution function and its inverse (0 < p < 1).
double normal_cdf(double z);
double normal_quantile(double p);

ProbitFit fit_probit(const std::vector<BinomialPoint>& points);

/// The fitted power at t and its standard error (delta method).
struct FittedPower {
    double power = 0;
    double se = 0;
};
FittedPower fitted_power(const ProbitFit& fit, double t);

/// The t at which the fitted power equals `target`, with its standard error
/// (delta method). Needs a positive slope.
struct Crossing {
    double t = 0;
    double se = 0;
};
Crossing crossing(const ProbitFit& fit, double target);

} // namespace trialsim
