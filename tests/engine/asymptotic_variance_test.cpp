#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/asymptotic_variance.h"

namespace trialsim {
namespace {

SurvivalCurve curve_of(std::initializer_list<float> cutpoints, std::initializer_list<float> survival)
{
    SurvivalCurve curve;
    curve.count = static_cast<int>(cutpoints.size()) - 1;
    std::copy(cutpoints.begin(), cutpoints.end(), curve.cutpoints.begin());
    std::copy(survival.begin(), survival.end(), curve.survival.begin());
    return curve;
}

// Survival 1 throughout: no censoring.
SurvivalCurve no_censoring() { return curve_of({0.0f, 100.0f}, {1.0f, 1.0f}); }

// Exponential with hazard h, one interval reaching past every analysis.
SurvivalCurve exponential(double h) { return curve_of({0.0f, 50.0f}, {1.0f, static_cast<float>(std::exp(-50.0 * h))}); }

// The curve's own definition (log-linear between cutpoints, last hazard
// continued) evaluated in double from its single-precision values.
double survival_in_double(const SurvivalCurve& c, double t)
{
    if (t <= c.cutpoints[0]) {
        return 1.0;
    }
    int i = 1;
    while (i < c.count && t > c.cutpoints[i]) {
        ++i;
    }
    const double lambda =
        (std::log(static_cast<double>(c.survival[i - 1])) - std::log(static_cast<double>(c.survival[i]))) /
        (static_cast<double>(c.cutpoints[i]) - c.cutpoints[i - 1]);
    return c.survival[i - 1] * std::exp(-lambda * (t - c.cutpoints[i - 1]));
}

// Baseline used by most cases: x = 0, 1, 3, 6 with S = 1, 0.85, 0.6, 0.4.
SurvivalCurve test_baseline() { return curve_of({0.0f, 1.0f, 3.0f, 6.0f}, {1.0f, 0.85f, 0.6f, 0.4f}); }

double average_density(const SurvivalCurve& b, int i)
{
    return (static_cast<double>(b.survival[i - 1]) - b.survival[i]) /
           (static_cast<double>(b.cutpoints[i]) - b.cutpoints[i - 1]);
}

// The variance integral in double: on each baseline interval up to T (and
// never beyond the last cutpoint) the interval's average density times
// W^2 G1 G2 / (G1 + G2) min(R, T - t), integrated by Simpson's rule on a
// fine grid split at the kink T - R.
struct Integrand {
    const SurvivalCurve& baseline;
    const SurvivalCurve& treatment_censoring;
    const SurvivalCurve& control_censoring;
    double rho;
    double tau;
    double T;
    double R;

    double operator()(double t) const
    {
        const double S = survival_in_double(baseline, t);
        const double G1 = survival_in_double(treatment_censoring, t);
        const double G2 = survival_in_double(control_censoring, t);
        const double w2 = std::pow(S, 2.0 * rho) * std::pow(1.0 - S, 2.0 * tau);
        return w2 * G1 * G2 / (G1 + G2) * std::min(R, T - t);
    }
};

double simpson(const Integrand& f, double a, double b)
{
    if (b <= a) {
        return 0.0;
    }
    const int n = 4000;
    const double h = (b - a) / n;
    double sum = f(a) + f(b);
    for (int k = 1; k < n; ++k) {
        sum += f(a + k * h) * (k % 2 == 1 ? 4.0 : 2.0);
    }
    return sum * h / 3.0;
}

double reference_variance(double rate, const Integrand& f)
{
    const SurvivalCurve& b = f.baseline;
    const double kink = f.T - f.R;
    double total = 0.0;
    for (int i = 1; i <= b.count && b.cutpoints[i - 1] < f.T; ++i) {
        const double lo = b.cutpoints[i - 1];
        const double hi = std::min<double>(b.cutpoints[i], f.T);
        const double mid = std::clamp(kink, lo, hi);
        total += average_density(b, i) * (simpson(f, lo, mid) + simpson(f, mid, hi));
    }
    return 0.5 * rate * total;
}

// The quadrature is a midpoint rule with step 0.01 on a smooth integrand (an
// error of order 0.01^2 / 24 times the curvature, relative 1.0E-5 or less
// here) plus one step across the kink of min(R, T - t), summed over a few
// hundred single-precision terms (rounding a few 1.0E-6 relative). 2.0E-4
// relative covers both.
constexpr double quadrature_tolerance = 2.0e-4;
constexpr double steep_weight_tolerance = 1.0e-3;

TEST(AsymptoticVariances, MatchTheVarianceIntegralInDouble)
{
    struct Case {
        float rho;
        float tau;
        double treatment_hazard;
        double control_hazard;
        float R;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0, 0.0, 2.0f}, {1.0f, 0.0f, 0.1, 0.3, 2.0f}, {0.0f, 1.0f, 0.2, 0.05, 1.5f},
        {1.0f, 0.5f, 0.1, 0.3, 4.0f}, {2.0f, 2.0f, 0.5, 0.5, 0.5f},
    };
    const SurvivalCurve baseline = test_baseline();
    const float rate = 100.0f;
    const AnalysisArray times{0.0f, 0.5f, 1.5f, 3.0f, 4.75f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rho " << c.rho << " tau " << c.tau << " R " << c.R);
        const SurvivalCurve treatment = c.treatment_hazard > 0.0 ? exponential(c.treatment_hazard) : no_censoring();
        const SurvivalCurve control = c.control_hazard > 0.0 ? exponential(c.control_hazard) : no_censoring();
        const VarianceCurves curves{baseline, treatment, control};
        AnalysisArray V{};
        asymptotic_variances(rate, c.R, c.rho, c.tau, 4, times, V, curves);
        for (int k = 1; k <= 4; ++k) {
            const Integrand f{baseline, treatment, control, c.rho, c.tau, times[k], c.R};
            const double expected = reference_variance(rate, f);
            // A weight (1 - S)^(2 tau) rises like t^(2 tau) from 0, which the
            // midpoint rule follows less well over a short span: for t^4 on
            // [0, T] its relative error is about 0.01^2 / 24 * 20 / T^2,
            // 3.3E-4 at T = 0.5. 1.0E-3 covers that.
            EXPECT_NEAR(V[k], expected, steep_weight_tolerance * expected) << "T " << times[k];
        }
    }
}

// No censoring and rho = tau = 0: the integrand is 1/2 min(R, T - t), so
// with the average density d(i) on interval i
//   V(T) = 0.25 rate sum_i d(i) J(x(i-1), min(x(i), T)),
//   J(a, b) = integral over [a, b] of min(R, T - t) dt,
// over the intervals that start before T, the last cutpoint ending the sum.
double logrank_variance_closed_form(const SurvivalCurve& b, double rate, double R, double T)
{
    const auto J = [&](double a, double c) {
        const double kink = T - R;
        const double flat_end = std::clamp(kink, a, c);
        const double slope_start = std::max(kink, a);
        const double flat = R * (flat_end - a);
        // integral of T - t over [slope_start, c]
        const double sloped = c > slope_start ? (c - slope_start) * (T - 0.5 * (slope_start + c)) : 0.0;
        return flat + sloped;
    };
    double total = 0.0;
    for (int i = 1; i <= b.count && b.cutpoints[i - 1] < T; ++i) {
        total += average_density(b, i) * J(b.cutpoints[i - 1], std::min<double>(b.cutpoints[i], T));
    }
    return 0.25 * rate * total;
}

TEST(AsymptoticVariances, LogrankWithoutCensoringHasAClosedForm)
{
    const SurvivalCurve censoring = no_censoring();
    const SurvivalCurve baseline = test_baseline();
    // The first interval, 0.004 years, is shorter than one step.
    const SurvivalCurve short_first = curve_of({0.0f, 0.004f, 2.0f}, {1.0f, 0.99f, 0.7f});
    struct Case {
        const SurvivalCurve* baseline;
        float R;
        AnalysisArray times;
    };
    const Case cases[] = {
        // At cutpoints, inside intervals, at the last cutpoint and beyond it
        // (integrated only up to 6).
        {&baseline, 0.2f, {0.0f, 1.0f, 2.0f, 3.0f, 6.0f, 8.0f, 20.0f}},
        {&baseline, 2.5f, {0.0f, 0.5f, 2.0f, 4.0f, 6.0f, 7.0f, 9.0f}},
        {&short_first, 1.0f, {0.0f, 0.002f, 0.004f, 0.5f, 2.0f, 2.5f, 3.0f}},
    };
    const float rate = 500.0f;
    for (const Case& c : cases) {
        const VarianceCurves curves{*c.baseline, censoring, censoring};
        AnalysisArray V;
        V.fill(-1.0f);
        asymptotic_variances(rate, c.R, 0.0f, 0.0f, 6, c.times, V, curves);
        for (int k = 1; k <= 6; ++k) {
            const double expected = logrank_variance_closed_form(*c.baseline, rate, c.R, c.times[k]);
            EXPECT_NEAR(V[k], expected, quadrature_tolerance * expected) << "R " << c.R << " T " << c.times[k];
        }
        for (int k = 7; k <= max_analyses; ++k) {
            EXPECT_EQ(V[k], -1.0f) << "entry " << k << " beyond K must stay untouched";
        }
    }
}

TEST(AsymptoticVariances, ShortAccrualGivesAQuarterOfTheExpectedEvents)
{
    // n = rate R = 100 subjects entering within 0.2 years, no censoring:
    // the logrank score's variance is about n/4 times the probability of an
    // event by T. It falls short only because the last entrants are followed
    // for T - R to T, not T: by 0.25 n d R / 2 with d the density near T
    // (relative d R / (2 (1 - S(T))), under 1.1% at these times), besides
    // the quadrature's own error.
    const SurvivalCurve censoring = no_censoring();
    const SurvivalCurve baseline = test_baseline();
    const VarianceCurves curves{baseline, censoring, censoring};
    const float rate = 500.0f;
    const float R = 0.2f;
    const double n = 100.0;
    const AnalysisArray times{0.0f, 1.0f, 3.0f, 6.0f};
    AnalysisArray V{};
    asymptotic_variances(rate, R, 0.0f, 0.0f, 3, times, V, curves);
    for (int k = 1; k <= 3; ++k) {
        const double events = 1.0 - baseline.survival[k]; // times[k] is cutpoint k
        const double late_entrant_shortfall = 0.25 * n * average_density(baseline, k) * R / 2.0;
        EXPECT_NEAR(V[k], 0.25 * n * events, late_entrant_shortfall + quadrature_tolerance * V[k]) << "T " << times[k];
    }
}

// The integral with a share p of the subjects treated and entry by accrual
// pieces, in double: on each baseline interval the average density times
// p (1 - p) W^2 G1 G2 / (p G1 + (1 - p) G2) A(T - t), with A(s) the subjects
// accrued by time s, by Simpson's rule split where A has a kink.
struct PiecewiseIntegrand {
    const SurvivalCurve& baseline;
    const SurvivalCurve& treatment_censoring;
    const SurvivalCurve& control_censoring;
    double p;
    std::vector<std::pair<double, double>> pieces; // length, rate
    double T;

    double accrued(double s) const
    {
        double subjects = 0.0;
        double start = 0.0;
        for (const auto& [length, rate] : pieces) {
            subjects += rate * std::clamp(s - start, 0.0, length);
            start += length;
        }
        return subjects;
    }

    double operator()(double t) const
    {
        const double G1 = survival_in_double(treatment_censoring, t);
        const double G2 = survival_in_double(control_censoring, t);
        return p * (1.0 - p) * G1 * G2 / (p * G1 + (1.0 - p) * G2) * accrued(T - t);
    }
};

double piecewise_reference(const PiecewiseIntegrand& f)
{
    std::vector<double> kinks{f.T};
    double end = 0.0;
    for (const auto& piece : f.pieces) kinks.push_back(f.T - (end += piece.first));
    const SurvivalCurve& b = f.baseline;
    double total = 0.0;
    for (int i = 1; i <= b.count && b.cutpoints[i - 1] < f.T; ++i) {
        std::vector<double> ends{b.cutpoints[i - 1], std::min<double>(b.cutpoints[i], f.T)};
        for (const double kink : kinks)
            if (kink > ends.front() && kink < ends.back()) ends.push_back(kink);
        std::sort(ends.begin(), ends.end());
        double piece_total = 0.0;
        for (std::size_t j = 1; j < ends.size(); ++j) {
            const int n = 4000;
            const double h = (ends[j] - ends[j - 1]) / n;
            double sum = f(ends[j - 1]) + f(ends[j]);
            for (int k = 1; k < n; ++k) sum += f(ends[j - 1] + k * h) * (k % 2 == 1 ? 4.0 : 2.0);
            piece_total += sum * h / 3.0;
        }
        total += average_density(b, i) * piece_total;
    }
    return total;
}

AccrualSchedule schedule_of(const std::vector<std::pair<double, double>>& pieces)
{
    TrialDesign design;
    design.accrual_pieces = static_cast<int>(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        design.accrual_lengths[i + 1] = static_cast<float>(pieces[i].first);
        design.accrual_rates[i + 1] = static_cast<float>(pieces[i].second);
    }
    return accrual_schedule(design);
}

TEST(AsymptoticVariances, FollowTheAllocationAndTheAccrualPieces)
{
    struct Case {
        const char* name;
        double p; // the share treated
        std::vector<std::pair<double, double>> pieces;
        double treatment_hazard;
        double control_hazard;
    };
    const Case cases[] = {
        {"2:1, one piece, unequal censoring", 2.0 / 3.0, {{2.0, 100.0}}, 0.1, 0.3},
        {"1:1, ramp-up", 0.5, {{0.5, 50.0}, {2.5, 300.0}}, 0.0, 0.0},
        {"1:2, three pieces, unequal censoring", 1.0 / 3.0, {{0.25, 20.0}, {1.0, 80.0}, {1.5, 200.0}}, 0.2, 0.05},
    };
    const SurvivalCurve baseline = test_baseline();
    const AnalysisArray times{0.0f, 0.4f, 1.5f, 3.0f, 4.75f, 8.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SurvivalCurve treatment = c.treatment_hazard > 0.0 ? exponential(c.treatment_hazard) : no_censoring();
        const SurvivalCurve control = c.control_hazard > 0.0 ? exponential(c.control_hazard) : no_censoring();
        const VarianceCurves curves{baseline, treatment, control, variance_allocation(static_cast<float>(c.p))};
        AnalysisArray V{};
        asymptotic_variances(schedule_of(c.pieces), 0.0f, 0.0f, 5, times, V, curves);
        for (int k = 1; k <= 5; ++k) {
            const double expected =
                piecewise_reference({baseline, treatment, control, c.p, c.pieces, static_cast<double>(times[k])});
            // The midpoint rule steps across each kink of A once: the
            // tolerance of the one-period case.
            EXPECT_NEAR(V[k], expected, quadrature_tolerance * expected) << "T " << times[k];
        }
    }
}

// Without censoring the null information per event is p (1 - p), the factor
// by which Schoenfeld's formula D = (z(1 - alpha) + z(1 - beta))^2 /
// (p (1 - p) log(HR)^2) turns information into events: 2/9 at 2:1 against
// 1/4 at 1:1, a ratio of 8/9 up to single-precision rounding.
TEST(AsymptoticVariances, TwoToOneCarriesEightNinthsOfTheInformationOfEqualGroups)
{
    const SurvivalCurve censoring = no_censoring();
    const SurvivalCurve baseline = test_baseline();
    const AnalysisArray times{0.0f, 1.0f, 3.0f, 6.0f};
    AnalysisArray equal{};
    AnalysisArray two_to_one{};
    asymptotic_variances(300.0f, 3.0f, 0.0f, 0.0f, 3, times, equal, {baseline, censoring, censoring});
    asymptotic_variances(300.0f, 3.0f, 0.0f, 0.0f, 3, times, two_to_one,
                         {baseline, censoring, censoring, variance_allocation(2.0f / 3.0f)});
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(two_to_one[k] / equal[k], 8.0 / 9.0, 1.0e-5) << "T " << times[k];
}

TEST(AsymptoticVariances, OnePieceIsTheOnePeriodBitForBit)
{
    const SurvivalCurve baseline = test_baseline();
    const SurvivalCurve treatment = exponential(0.1);
    const SurvivalCurve control = exponential(0.3);
    const VarianceCurves curves{baseline, treatment, control};
    const AnalysisArray times{0.0f, 0.5f, 1.5f, 3.0f, 4.75f};
    TrialDesign one_period;
    one_period.accrual_period = 2.5f;
    one_period.accrual_rate = 120.0f;
    AnalysisArray by_schedule{};
    AnalysisArray by_period{};
    asymptotic_variances(accrual_schedule(one_period), 1.0f, 0.5f, 4, times, by_schedule, curves);
    asymptotic_variances(120.0f, 2.5f, 1.0f, 0.5f, 4, times, by_period, curves);
    EXPECT_EQ(by_schedule, by_period);
}

TEST(VariancePieceIntegral, ShortPiecesUseTheirTrueWidth)
{
    // No censoring, rho = tau = 0: the integrand is 1/2 and the piece is
    // 1/2 the integral of min(R, T - t), linear on each side of T - R, where
    // a midpoint is exact. T = 3, R = 1, kink at 2.
    const SurvivalCurve censoring = no_censoring();
    const SurvivalCurve baseline = test_baseline();
    const VarianceCurves curves{baseline, censoring, censoring};
    struct Case {
        float lo;
        float hi;
        double expected;
    };
    const Case cases[] = {
        {1.0f, 1.004f, 0.5 * 1.0 * 0.004},            // remainder only, B = R
        {2.5f, 2.507f, 0.5 * 0.007 * (3.0 - 2.5035)}, // remainder only, B = T - m
        {0.25f, 0.2599f, 0.5 * 1.0 * 0.0099},         // just under one step
        {1.5f, 1.513f, 0.5 * 1.0 * 0.013},            // one step and a remainder
        {0.0f, 0.0f, 0.0},                            // empty piece
        {2.7f, 3.0f, 0.5 * 0.3 * (3.0 - 2.85)},       // many steps up to T
    };
    for (const Case& c : cases) {
        const float piece = variance_piece_integral(c.lo, c.hi, 3.0f, 1.0f, 0.0f, 0.0f, curves);
        // The remainder's width hi - u is exact only up to the rounding of
        // u = lo + 0.01 - 0.01 (one unit in the last place of lo, about
        // 1.0E-7, against widths of 0.004 or more): relative 1.0E-4.
        EXPECT_NEAR(piece, c.expected, 1.0e-4 * c.expected + 1.0e-12) << "[" << c.lo << ", " << c.hi << "]";
    }
}

TEST(VarianceIntegrand, VanishesWhenBothCensoringCurvesAreAlmostZero)
{
    // Evaluated at the cutpoint t = 1 where each censoring curve equals its
    // given value up to rounding; rho = tau = 0 so the weight is 1 and the
    // integrand is G1 G2 / (G1 + G2) unless G1 + G2 < 1.0E-5.
    struct Case {
        float g1;
        float g2;
        double expected;
    };
    const Case cases[] = {
        {6.0e-6f, 6.0e-6f, 3.0e-6},                   // sum 1.2E-5: kept
        {4.0e-6f, 4.0e-6f, 0.0},                      // sum 8E-6: 0, not 2E-6
        {9.0e-6f, 5.0e-7f, 0.0},                      // sum 9.5E-6: 0, not 4.7E-7
        {1.5e-5f, 1.0e-6f, 1.5e-5 * 1.0e-6 / 1.6e-5}, // kept
    };
    const SurvivalCurve baseline = test_baseline();
    for (const Case& c : cases) {
        const SurvivalCurve treatment = curve_of({0.0f, 1.0f}, {1.0f, c.g1});
        const SurvivalCurve control = curve_of({0.0f, 1.0f}, {1.0f, c.g2});
        const VarianceCurves curves{baseline, treatment, control};
        const float value = variance_integrand(1.0f, 0.0f, 0.0f, curves);
        // exp(log) round trip of the curve: a few units in the last place.
        EXPECT_NEAR(value, c.expected, 1.0e-5 * c.expected) << "G1 " << c.g1 << " G2 " << c.g2;
    }
}

TEST(VarianceIntegrand, ZeroToThePowerZeroIsOne)
{
    // At t = 0 (and before) S = 1 exactly, so 1 - S = 0. With no censoring
    // G1 G2 / (G1 + G2) = 1/2.
    const SurvivalCurve censoring = no_censoring();
    const SurvivalCurve baseline = test_baseline();
    const VarianceCurves curves{baseline, censoring, censoring};
    EXPECT_EQ(variance_integrand(0.0f, 0.0f, 0.0f, curves), 0.5f);
    EXPECT_EQ(variance_integrand(-1.0f, 1.0f, 0.0f, curves), 0.5f);
    EXPECT_EQ(variance_integrand(0.0f, 0.0f, 0.5f, curves), 0.0f);
}

} // namespace
} // namespace trialsim
