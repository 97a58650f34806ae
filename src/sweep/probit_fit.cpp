#include "sweep/probit_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trialsim {

namespace {

constexpr int most_iterations = 100;
constexpr double converged = 1e-10;
// Keeps the weights finite where the fitted power is 0 or 1 in double precision.
constexpr double closest_to_edge = 1e-12;

double normal_density(double z) { return std::exp(-0.5 * z * z) / std::sqrt(2 * std::numbers::pi); }

struct Normal2 {
    double s00 = 0, s01 = 0, s11 = 0; // X' W X
    double r0 = 0, r1 = 0;            // X' W z
};

// One Fisher scoring step: the weighted least squares of the working response.
bool scoring_step(const std::vector<BinomialPoint>& points, double center, double& a, double& b, Normal2& normal)
{
    normal = {};
    for (const BinomialPoint& point : points) {
        if (point.trials <= 0) continue;
        const double x = point.t - center;
        const double eta = a + b * x;
        const double mu = std::clamp(normal_cdf(eta), closest_to_edge, 1 - closest_to_edge);
        const double density = std::max(normal_density(eta), closest_to_edge);
        const double weight = point.trials * density * density / (mu * (1 - mu));
        const double observed = static_cast<double>(point.successes) / point.trials;
        const double working = eta + (observed - mu) / density;
        normal.s00 += weight;
        normal.s01 += weight * x;
        normal.s11 += weight * x * x;
        normal.r0 += weight * working;
        normal.r1 += weight * working * x;
    }
    const double determinant = normal.s00 * normal.s11 - normal.s01 * normal.s01;
    if (!(determinant > 0)) return false;
    a = (normal.s11 * normal.r0 - normal.s01 * normal.r1) / determinant;
    b = (normal.s00 * normal.r1 - normal.s01 * normal.r0) / determinant;
    return std::isfinite(a) && std::isfinite(b);
}

} // namespace

double normal_cdf(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

double normal_quantile(double p)
{
    // Bisection to the last bit: slow by a quantile's standards, but called a few times per search.
    double low = -40;
    double high = 40;
    for (int step = 0; step < 200 && high - low > 0; ++step) {
        const double middle = 0.5 * (low + high);
        if (middle == low || middle == high) break;
        (normal_cdf(middle) < p ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

ProbitFit fit_probit(const std::vector<BinomialPoint>& points)
{
    ProbitFit fit;
    double trials = 0;
    double weighted_t = 0;
    double successes = 0;
    for (const BinomialPoint& point : points) {
        trials += point.trials;
        weighted_t += point.trials * point.t;
        successes += point.successes;
    }
    if (!(trials > 0)) return fit;
    fit.center = weighted_t / trials;
    // Start from a flat curve at the overall power, kept off 0 and 1.
    double a = normal_quantile((successes + 0.5) / (trials + 1));
    double b = 0;
    Normal2 normal;
    bool settled = false;
    for (int iteration = 0; iteration < most_iterations && !settled; ++iteration) {
        const double old_a = a;
        const double old_b = b;
        if (!scoring_step(points, fit.center, a, b, normal)) return fit;
        settled = std::fabs(a - old_a) + std::fabs(b - old_b) * (1 + std::fabs(fit.center)) < converged;
    }
    // The information at the maximum (one more step's matrix, taken at the settled a and b).
    double final_a = a;
    double final_b = b;
    if (!settled || !scoring_step(points, fit.center, final_a, final_b, normal)) return fit;
    const double determinant = normal.s00 * normal.s11 - normal.s01 * normal.s01;
    fit.fitted = true;
    fit.intercept = a;
    fit.slope = b;
    fit.var_intercept = normal.s11 / determinant;
    fit.var_slope = normal.s00 / determinant;
    fit.covariance = -normal.s01 / determinant;
    return fit;
}

FittedPower fitted_power(const ProbitFit& fit, double t)
{
    const double x = t - fit.center;
    const double eta = fit.intercept + fit.slope * x;
    const double variance = fit.var_intercept + x * x * fit.var_slope + 2 * x * fit.covariance;
    return {normal_cdf(eta), normal_density(eta) * std::sqrt(std::max(0.0, variance))};
}

Crossing crossing(const ProbitFit& fit, double target)
{
    const double offset = (normal_quantile(target) - fit.intercept) / fit.slope;
    // d offset / d a = -1 / b, d offset / d b = -offset / b
    const double ga = -1 / fit.slope;
    const double gb = -offset / fit.slope;
    const double variance = ga * ga * fit.var_intercept + gb * gb * fit.var_slope + 2 * ga * gb * fit.covariance;
    return {fit.center + offset, std::sqrt(std::max(0.0, variance))};
}

} // namespace trialsim
