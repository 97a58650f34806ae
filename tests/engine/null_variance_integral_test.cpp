#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "boundaries/boundary_search.h"
#include "engine/accrual_schedule.h"
#include "engine/null_variance_integral.h"

namespace trialsim {
namespace {

SurvivalCurve curve_cut_at(const std::vector<float>& cutpoints, const std::vector<float>& survival)
{
    SurvivalCurve curve;
    curve.count = static_cast<int>(cutpoints.size());
    for (std::size_t i = 0; i < cutpoints.size(); ++i) {
        curve.cutpoints[i + 1] = cutpoints[i];
        curve.survival[i + 1] = survival[i];
    }
    curve.survival[0] = 1.0f;
    return curve;
}

// S(t) = exp(-hazard t) cut at `cutpoints`, the survival at each as the
// single-precision number its text of 7 significant digits gives.
SurvivalCurve exponential_cut(double hazard, const std::vector<float>& cutpoints)
{
    std::vector<float> survival;
    for (const float x : cutpoints) {
        char text[32];
        std::snprintf(text, sizeof text, "%.7g", std::exp(-hazard * double(x)));
        survival.push_back(std::stof(text));
    }
    return curve_cut_at(cutpoints, survival);
}

std::vector<float> every(float step, float last)
{
    std::vector<float> cutpoints;
    for (int i = 1; float(i) * step <= last; ++i) cutpoints.push_back(float(i) * step);
    return cutpoints;
}

AccrualSchedule one_period(float period, float rate)
{
    AccrualSchedule accrual;
    accrual.period = period;
    accrual.rate = rate;
    return accrual;
}

// Exponential control with median 1 year (hazard ln 2), exponential
// censoring with hazard 0.05 in both groups, uniform entry over 2 years at
// 300 a year, 1:1. R's integrate on the exponential densities themselves:
//   lam <- log(2); cens <- 0.05; R <- 2; rate <- 300
//   V <- function(T, rho, tau) {
//     f <- function(t) { S <- exp(-lam*t); G <- exp(-cens*t)
//       S^(2*rho) * (1-S)^(2*tau) * G/2 * rate*pmin(R, T-t) * lam*S }
//     0.5 * integrate(f, 0, T, rel.tol=1e-12, subdivisions=1000)$value }
//   sapply(c(1,2,3,5), V, rho=..., tau=...)
struct Reference {
    float rho;
    float tau;
    double V[4]; // at T = 1, 2, 3, 5
};
constexpr Reference references[] = {
    {0.0f, 0.0f, {20.59248356, 67.06936415, 105.2647612, 132.0712101}},
    {1.0f, 0.0f, {14.31165909, 37.52356514, 47.48208418, 48.80698311}},
    {0.0f, 1.0f, {0.9294729956, 7.364382624, 19.27628051, 36.73943892}},
    {0.5f, 0.5f, {2.675675735, 11.09070819, 19.25319826, 23.26239405}},
};
constexpr float reference_times[] = {1.0f, 2.0f, 3.0f, 5.0f};

// The curves' single-precision survivals (relative 6.0E-8) and the rounding
// of the result to single precision leave a few 1.0E-7; the quadrature's own
// error is far below. 1.0E-5 relative is ten times tighter than the scale
// needs.
constexpr double cut_tolerance = 1.0e-5;

// However the same curves are cut (one interval to 10 years, a few uneven
// ones, twenty half-years; censoring as one interval or five), the variance
// is the integral of the exponential densities.
TEST(CurveNullVariance, IsTheSameHoweverTheCurvesAreCut)
{
    const double hazard = std::log(2.0);
    struct Cut {
        const char* name;
        SurvivalCurve baseline;
        SurvivalCurve censoring;
    };
    const std::vector<Cut> cuts{
        {"1 interval", exponential_cut(hazard, {10.0f}), exponential_cut(0.05, {20.0f})},
        {"2 intervals", exponential_cut(hazard, {1.0f, 10.0f}), exponential_cut(0.05, {20.0f})},
        {"4 intervals", exponential_cut(hazard, {1.0f, 2.0f, 3.0f, 10.0f}), exponential_cut(0.05, every(4.0f, 20.0f))},
        {"20 intervals", exponential_cut(hazard, every(0.5f, 10.0f)), exponential_cut(0.05, every(4.0f, 20.0f))},
        // Ending before the last look: the last hazard goes on, as the draws do.
        {"to 2.5 years", exponential_cut(hazard, {0.7f, 2.5f}), exponential_cut(0.05, {3.0f})},
    };
    const AccrualSchedule accrual = one_period(2.0f, 300.0f);
    for (const Cut& cut : cuts) {
        for (const Reference& reference : references) {
            SCOPED_TRACE(testing::Message() << cut.name << ", rho " << reference.rho << ", tau " << reference.tau);
            const VarianceCurves curves{cut.baseline, cut.censoring, cut.censoring};
            AnalysisArray times{};
            for (int k = 1; k <= 4; ++k) times[std::size_t(k)] = reference_times[k - 1];
            AnalysisArray V{};
            V[5] = -1.0f;
            curve_null_variances(accrual, reference.rho, reference.tau, 4, times, V, curves);
            for (int k = 1; k <= 4; ++k)
                EXPECT_NEAR(V[std::size_t(k)], reference.V[k - 1], cut_tolerance * reference.V[k - 1])
                    << "T " << reference_times[k - 1];
            EXPECT_EQ(V[5], -1.0f) << "entries beyond K are left alone";
        }
    }
}

// The boundaries that divide by the scale are then the same too: the
// O'Brien-Fleming-type search on the logrank's variances of each cut.
TEST(CurveNullVariance, GivesTheSameBoundariesHoweverTheCurveIsCut)
{
    const double hazard = std::log(2.0);
    const SurvivalCurve censoring = exponential_cut(0.05, {20.0f});
    const AccrualSchedule accrual = one_period(2.0f, 300.0f);
    AnalysisArray times{};
    for (int k = 1; k <= 4; ++k) times[std::size_t(k)] = reference_times[k - 1];
    const auto boundaries_of = [&](const SurvivalCurve& baseline) {
        const VarianceCurves curves{baseline, censoring, censoring};
        AnalysisArray V{};
        curve_null_variances(accrual, 0.0f, 0.0f, 4, times, V, curves);
        AnalysisArray cumulative{};
        // O'Brien-Fleming-type spending of 0.05 at the information fractions.
        for (int k = 1; k <= 4; ++k) {
            const double t = double(V[std::size_t(k)]) / double(V[4]);
            cumulative[std::size_t(k)] =
                float(2.0 * (1.0 - 0.5 * std::erfc(-1.959964 / std::sqrt(t) / std::sqrt(2.0))));
        }
        AnalysisArray boundary{};
        for (int k = 1; k <= 4; ++k) {
            int failed = 0;
            search_boundary(k, V, cumulative, 2, failed, boundary);
            EXPECT_EQ(failed, 0) << "look " << k;
        }
        return boundary;
    };
    const AnalysisArray one = boundaries_of(exponential_cut(hazard, {10.0f}));
    const AnalysisArray twenty = boundaries_of(exponential_cut(hazard, every(0.5f, 10.0f)));
    for (int k = 1; k <= 4; ++k) EXPECT_NEAR(one[std::size_t(k)], twenty[std::size_t(k)], 1.0e-4) << "look " << k;
}

// Without censoring, rho = tau = 0 and every subject entered before t: the
// logrank's null variance is a quarter of the expected events, n/4 (1 - S(T))
// when all n entered at once; a point-mass entry is the limit of a short
// period. Accrual in pieces enters the same subjects as one period at the
// same rate.
TEST(CurveNullVariance, LogrankIsAQuarterOfTheEventsAndPiecesMatchOnePeriod)
{
    const SurvivalCurve none = curve_cut_at({100.0f}, {1.0f});
    const SurvivalCurve baseline = curve_cut_at({1.0f, 3.0f, 6.0f}, {0.85f, 0.6f, 0.4f});
    const VarianceCurves curves{baseline, none, none};
    const double n = 1000.0;
    // Entry over 1.0E-4 years: the subjects' follow-up differs by at most that.
    const AccrualSchedule quick = one_period(1.0e-4f, float(n / 1.0e-4));
    for (const double T : {0.5, 2.0, 4.5, 8.0}) {
        // S(T) of the piecewise exponential curve, the last hazard continued.
        double log_s = 0.0;
        const double x[] = {0.0, 1.0, 3.0, 6.0};
        const double s[] = {1.0, 0.85, 0.6, 0.4};
        for (int i = 1; i <= 3; ++i) {
            const double h = (std::log(s[i - 1]) - std::log(double(float(s[i])))) / (x[i] - x[i - 1]);
            log_s -= h * (std::min(T, x[i]) - std::min(T, x[i - 1]));
            if (i == 3 && T > 6.0) log_s -= h * (T - 6.0);
        }
        const double expected = 0.25 * n * (1.0 - std::exp(log_s));
        EXPECT_NEAR(curve_null_variance(quick, 0.0, 0.0, T, curves), expected, 1.0e-3 * expected) << "T " << T;
    }

    AccrualSchedule pieces;
    pieces.pieces = 2;
    pieces.starts[1] = 0.0f;
    pieces.lengths[1] = 0.5f;
    pieces.rates[1] = 200.0f;
    pieces.starts[2] = 0.5f;
    pieces.lengths[2] = 1.5f;
    pieces.rates[2] = 200.0f;
    const AccrualSchedule period = one_period(2.0f, 200.0f);
    for (const double T : {0.25, 1.0, 3.0})
        EXPECT_NEAR(curve_null_variance(pieces, 1.0, 0.5, T, curves), curve_null_variance(period, 1.0, 0.5, T, curves),
                    1.0e-9 * curve_null_variance(period, 1.0, 0.5, T, curves))
            << "T " << T;
}

} // namespace
} // namespace trialsim
