#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "design/trial_design.h"
#include "engine/survival_curve.h"
#include "report/diagnostics.h"

namespace trialsim {
namespace {

SurvivalCurve curve(std::initializer_list<float> cutpoints, std::initializer_list<float> survival,
                    float guard = 1.0e-10f)
{
    SurvivalCurve c;
    c.count = static_cast<int>(cutpoints.size()) - 1;
    std::size_t i = 0;
    for (float x : cutpoints) c.cutpoints[i++] = x;
    i = 0;
    for (float s : survival) c.survival[i++] = s;
    c.inverse_log_guard = guard;
    return c;
}

// Independent closed form in double: the cumulative hazard H(t) summed over
// the intervals (each hazard times the part of the interval before t), the
// last hazard carried on beyond x(n); S(t) = exp(-H(t)). The guards of the
// code under test are below float resolution for the survival values used
// with this reference (all at least 1.0E-3), so the reference has none.
double hazard(const SurvivalCurve& c, int i)
{
    return (std::log(double{c.survival[static_cast<std::size_t>(i - 1)]}) -
            std::log(double{c.survival[static_cast<std::size_t>(i)]})) /
           (double{c.cutpoints[static_cast<std::size_t>(i)]} - c.cutpoints[static_cast<std::size_t>(i - 1)]);
}

double cumulative_hazard(const SurvivalCurve& c, double t)
{
    double h = 0.0;
    for (int i = 1; i <= c.count; ++i) {
        const double lo = c.cutpoints[static_cast<std::size_t>(i - 1)];
        const double hi =
            i == c.count ? std::numeric_limits<double>::infinity() : double{c.cutpoints[static_cast<std::size_t>(i)]};
        if (t > lo) h += hazard(c, i) * (std::min(t, hi) - lo);
    }
    return h;
}

// The time at which the cumulative hazard reaches -ln u, walking the pieces.
double inverse_cumulative_hazard(const SurvivalCurve& c, double target)
{
    double h = 0.0;
    for (int i = 1; i <= c.count; ++i) {
        const double lo = c.cutpoints[static_cast<std::size_t>(i - 1)];
        const double width = double{c.cutpoints[static_cast<std::size_t>(i)]} - lo;
        const double rate = hazard(c, i);
        if (i == c.count || h + rate * width >= target) return lo + (target - h) / rate;
        h += rate * width;
    }
    return 0.0;
}

// Three intervals, an uneven grid, survival from 1 down to 0.2.
const SurvivalCurve three_pieces = curve({0.0f, 1.0f, 2.5f, 6.0f}, {1.0f, 0.8f, 0.55f, 0.2f});

TEST(SurvivalAt, IsExactlyOneAtAndBeforeTheStart)
{
    const SurvivalCurve shifted = curve({0.5f, 1.0f}, {1.0f, 0.5f});
    for (float t : {0.5f, 0.0f, -3.0f, -std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(survival_at(shifted, t), 1.0f) << t;
    }
    EXPECT_LT(survival_at(shifted, std::nextafter(0.5f, 1.0f)), 1.0f);
}

// At a cutpoint the interval formula gives s(i-1) (s(i)/s(i-1)) up to the
// rounding of two logarithms, one division, one multiplication and exp:
// well within 4 float ulps (4 * 6e-8 relative).
TEST(SurvivalAt, MeetsTheGivenSurvivalAtEachCutpoint)
{
    for (int i = 1; i <= three_pieces.count; ++i) {
        const float s = three_pieces.survival[static_cast<std::size_t>(i)];
        EXPECT_NEAR(survival_at(three_pieces, three_pieces.cutpoints[static_cast<std::size_t>(i)]), s,
                    4.0f * std::numeric_limits<float>::epsilon() * s)
            << "cutpoint " << i;
    }
}

// Inside and beyond the curve against exp(-H(t)) in double. The float result
// carries an absolute error of a few ulps in the exponent argument H (at most
// 3.5 here), i.e. a relative error of about 1e-7 * (1 + H); 1e-6 * (1 + H)
// leaves a tenfold margin.
TEST(SurvivalAt, FollowsTheClosedFormInsideAndBeyondTheCurve)
{
    for (float t : {0.01f, 0.3f, 1.0f, 1.7f, 2.5f, 4.2f, 6.0f, 7.5f, 9.0f}) {
        const double h = cumulative_hazard(three_pieces, t);
        const double expected = std::exp(-h);
        EXPECT_NEAR(survival_at(three_pieces, t), expected, expected * 1.0e-6 * (1.0 + h)) << "t = " << t;
    }
}

TEST(SurvivalAt, FlatLastIntervalKeepsTheLastSurvivalBeyondIt)
{
    const SurvivalCurve flat = curve({0.0f, 2.0f, 5.0f}, {1.0f, 0.4f, 0.4f});
    EXPECT_EQ(survival_at(flat, 5.0f), 0.4f);
    EXPECT_EQ(survival_at(flat, 50.0f), 0.4f);
}

TEST(TimeForSurvival, SurvivalOfOneOrMoreGivesTheStart)
{
    const SurvivalCurve shifted = curve({0.25f, 1.0f, 2.0f}, {1.0f, 0.5f, 0.25f});
    EXPECT_EQ(time_for_survival(shifted, 1.0f), 0.25f);
    EXPECT_EQ(time_for_survival(shifted, 1.5f), 0.25f);
    EXPECT_GT(time_for_survival(shifted, std::nextafter(1.0f, 0.0f)), 0.25f);
}

// Inversion against the closed form, inside the curve and extrapolated below
// s(n). The float result t = x(i-1) - ln(u/s(i-1))/lambda carries a few ulps
// of relative error in the log term and in lambda; 2e-6 * (1 + t) absolute
// is about ten times that for times up to 12 years.
TEST(TimeForSurvival, FollowsTheClosedFormInsideAndBeyondTheCurve)
{
    for (float u : {0.99f, 0.9f, 0.8f, 0.7f, 0.55f, 0.4f, 0.2f, 0.15f, 0.05f, 0.01f}) {
        const double expected = inverse_cumulative_hazard(three_pieces, -std::log(double{u}));
        EXPECT_NEAR(time_for_survival(three_pieces, u), expected, 2.0e-6 * (1.0 + expected)) << "u = " << u;
    }
}

// With u = s(i) the inverse lands on x(i): "just below" by the 1.0E-10 guard
// in exact arithmetic, but that guard is far below float resolution at these
// ratios, so only closeness (a few ulps of x(i)) can be asked for.
TEST(TimeForSurvival, SurvivalAtACutpointGivesThatCutpoint)
{
    for (int i = 1; i <= three_pieces.count; ++i) {
        const float x = three_pieces.cutpoints[static_cast<std::size_t>(i)];
        EXPECT_NEAR(time_for_survival(three_pieces, three_pieces.survival[static_cast<std::size_t>(i)]), x,
                    4.0f * std::numeric_limits<float>::epsilon() * x)
            << "cutpoint " << i;
    }
}

TEST(TimeForSurvival, RoundTripsThroughSurvivalAt)
{
    for (float t : {0.1f, 0.9f, 2.0f, 3.3f, 5.9f, 8.0f}) {
        const float u = survival_at(three_pieces, t);
        EXPECT_NEAR(time_for_survival(three_pieces, u), t, 4.0e-6f * (1.0f + t)) << "t = " << t;
    }
}

// Intervals whose survival drops by less than 1.0E-6 are never chosen, even
// when u lies inside them: the time then comes from the next interval's
// hazard, projected back from that interval's start.
struct SkippedCase {
    float drop; // s(0) - s(1)
    float u;
};

class SkippedInterval : public ::testing::TestWithParam<SkippedCase> {};

TEST_P(SkippedInterval, TimeComesFromTheNextInterval)
{
    const SkippedCase c = GetParam();
    const float s1 = 1.0f - c.drop;
    const SurvivalCurve tiny = curve({0.0f, 2.0f, 4.0f}, {1.0f, s1, 0.5f});
    ASSERT_LT(1.0f - s1, 1.0e-6f);
    // Second interval: hazard ln(s1 / 0.5) / 2, entered at x(1) = 2.
    const double lambda2 = (std::log(double{s1}) - std::log(0.5)) / 2.0;
    const double expected = 2.0 - std::log(double{c.u} / s1) / lambda2;
    EXPECT_NEAR(time_for_survival(tiny, c.u), expected, 2.0e-6 * (1.0 + expected));
    // u inside the skipped interval is placed before x(1) by the next hazard;
    // with a flat first interval (u below s(1) = 1) the time lies after x(1).
    if (c.u > s1)
        EXPECT_LT(time_for_survival(tiny, c.u), 2.0f);
    else
        EXPECT_GE(time_for_survival(tiny, c.u), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, SkippedInterval,
    ::testing::Values(SkippedCase{0.0f, 0.999f}, // flat first interval: no division by its zero width of drop
                      SkippedCase{0.0f, 0.9f},
                      SkippedCase{5.9604645e-7f, 0.9999997f}, // 10 ulps below 1: a drop of 5.96e-7
                      SkippedCase{5.9604645e-7f, 0.9999995f}));

TEST(TimeForSurvival, UBelowTheLastSurvivalExtrapolatesTheLastHazard)
{
    const SurvivalCurve c = curve({0.0f, 1.0f, 3.0f}, {1.0f, 0.6f, 0.3f});
    // Beyond x(2): t = 3 + ln(0.3 / u) / lambda2 with lambda2 = ln 2 / 2.
    for (float u : {0.25f, 0.1f, 0.01f}) {
        const double expected = 3.0 + std::log(0.3 / double{u}) / (std::log(2.0) / 2.0);
        EXPECT_NEAR(time_for_survival(c, u), expected, 2.0e-6 * (1.0 + expected)) << "u = " << u;
    }
}

TEST(TimeForSurvival, FlatLastIntervalNeverReachesSurvivalBelowIt)
{
    const SurvivalCurve flat = curve({0.0f, 2.0f, 5.0f}, {1.0f, 0.4f, 0.4f});
    EXPECT_EQ(time_for_survival(flat, 0.39f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(time_for_survival(flat, 0.0f), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isfinite(time_for_survival(flat, 0.5f)));
}

// The baseline is inverted with unguarded logarithms; the other curves add
// 1.0E-10 inside them. At s(1) = 1.0E-8 the guard shifts ln s(1) by 1E-2, so
// the two inverses differ by about 2E-4 years; each must match its own
// formula in double to a few float ulps of a time near 0.4 (1e-6).
TEST(TimeForSurvival, BaselineInversionTakesItsLogarithmsUnguarded)
{
    const SurvivalCurve guarded = curve({0.0f, 1.0f}, {1.0f, 1.0e-8f}, 1.0e-10f);
    const SurvivalCurve unguarded = curve({0.0f, 1.0f}, {1.0f, 1.0e-8f}, 0.0f);
    const double s1 = 1.0e-8f;
    const double lambda_guarded = std::log(1.0 + 1.0e-10) - std::log(s1 + 1.0e-10);
    const double lambda_unguarded = -std::log(s1);
    const double log_term = std::log(double{0.001f} + 1.0e-10);
    EXPECT_NEAR(time_for_survival(guarded, 0.001f), -log_term / lambda_guarded, 1.0e-6);
    EXPECT_NEAR(time_for_survival(unguarded, 0.001f), -log_term / lambda_unguarded, 1.0e-6);
}

// A baseline of one exponential piece (hazard ln 2 / 5) with hazard ratios
// 0.5 on (0, 1], 2 on (1, 3] and ratio 1 after 3.
class HazardRatioInverse : public ::testing::Test {
protected:
    SurvivalCurve baseline = curve({0.0f, 5.0f}, {1.0f, 0.5f}, 0.0f);
    HazardRatioAlternative alternative{&baseline, 2, {0.0f, 1.0f, 3.0f}, {0.0f, 0.5f, 2.0f}};
    CollectedDiagnostics diagnostics;

    // Closed form: the alternative cumulative hazard lambda0 * (0.5 min(t, 1)
    // + 2 (min(t, 3) - 1)+ + (t - 3)+) solved for -ln u.
    static double expected_time(double u)
    {
        const double lambda0 = std::log(2.0) / 5.0;
        const double target = -std::log(u) / lambda0; // in baseline-hazard units
        if (target <= 0.5) return target / 0.5;
        if (target <= 0.5 + 4.0) return 1.0 + (target - 0.5) / 2.0;
        return 3.0 + (target - 4.5);
    }
};

// Each piece adds a pow and a product in float to the chain; a relative error
// of a few 1e-7 in q or u/P becomes an error of about 1e-7 / (lambda0 HR) years
// in the time, so 5e-6 * (1 + t) covers it with margin.
TEST_F(HazardRatioInverse, FollowsTheClosedFormOnEveryPieceAndAfterTheLast)
{
    // S_A(1) = 2^-0.1 = 0.933, S_A(3) = 2^-0.9 = 0.536.
    for (float u : {0.99f, 0.95f, 0.94f, 0.9f, 0.7f, 0.55f, 0.53f, 0.4f, 0.1f, 0.01f}) {
        const double expected = expected_time(u);
        EXPECT_NEAR(hazard_ratio_time_for_survival(alternative, u, diagnostics), expected, 5.0e-6 * (1.0 + expected))
            << "u = " << u;
    }
    EXPECT_TRUE(diagnostics.lines.empty());
}

TEST_F(HazardRatioInverse, SurvivalOfOneGivesTheBaselineStart)
{
    baseline.cutpoints[0] = 0.125f;
    EXPECT_EQ(hazard_ratio_time_for_survival(alternative, 1.0f, diagnostics), 0.125f);
    EXPECT_EQ(hazard_ratio_time_for_survival(alternative, 2.0f, diagnostics), 0.125f);
}

// After X(m) the ratio is 1: for u below S_A(X(m)) the result is the baseline
// inverse of u / P with P = S(1)^(0.5 - 2) * S(3)^(2 - 1), computed the way the
// inversion does, so the two must agree to the last bit.
TEST_F(HazardRatioInverse, AfterTheLastChangePointUsesTheBaselineInverseOfUOverP)
{
    const float s1 = survival_at(baseline, 1.0f);
    const float s3 = survival_at(baseline, 3.0f);
    const float p = 1.0f * std::pow(s1, 0.5f - 2.0f) * std::pow(s3, 2.0f - 1.0f);
    for (float u : {0.5f, 0.2f, 0.05f}) {
        EXPECT_EQ(hazard_ratio_time_for_survival(alternative, u, diagnostics), time_for_survival(baseline, u / p))
            << "u = " << u;
    }
}

TEST(HazardRatioInverseOnePiece, RatioOneIsTheBaselineInverse)
{
    const SurvivalCurve baseline = curve({0.0f, 1.0f, 2.5f, 6.0f}, {1.0f, 0.8f, 0.55f, 0.2f}, 0.0f);
    for (float x1 : {0.5f, 2.5f, 10.0f}) {
        const HazardRatioAlternative same{&baseline, 1, {0.0f, x1}, {0.0f, 1.0f}};
        NullDiagnostics none;
        for (float u = 0.0f; u < 1.0f; u += 0.03125f) {
            EXPECT_EQ(hazard_ratio_time_for_survival(same, u, none), time_for_survival(baseline, u))
                << "X(1) = " << x1 << ", u = " << u;
        }
    }
}

// The two informational lines: "tmpp too small" when the baseline survival at
// the change point just passed is below 1.0E-6, "rmlp too small" when the
// factor P is; both checked on every pass, in that order, and the inversion
// carries on. Baseline survival 1E-4, 1E-5, 1E-7 at 1, 2, 3; ratios 3, 1, 1;
// u = 1E-16: pass 1 writes nothing and makes P = (1E-4)^2 = 1E-8; pass 2
// writes "rmlp"; pass 3 (S(3) = 1E-7) writes "tmpp" then "rmlp" and leaves
// through j > m with P unchanged, returning the baseline inverse of u / P.
TEST(HazardRatioDiagnostics, WritesBothLinesOnEveryPassInOrderAndCarriesOn)
{
    const SurvivalCurve baseline = curve({0.0f, 1.0f, 2.0f, 3.0f}, {1.0f, 1.0e-4f, 1.0e-5f, 1.0e-7f}, 0.0f);
    const HazardRatioAlternative alternative{&baseline, 3, {0.0f, 1.0f, 2.0f, 3.0f}, {0.0f, 3.0f, 1.0f, 1.0f}};
    CollectedDiagnostics diagnostics;
    const float t = hazard_ratio_time_for_survival(alternative, 1.0e-16f, diagnostics);

    ASSERT_EQ(diagnostics.lines.size(), 3u);
    const char* expected[] = {" rmlp too small", " tmpp too small", " rmlp too small"};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(diagnostics.lines[k].unit, diagnostics_unit_curves);
        EXPECT_EQ(diagnostics.lines[k].text, expected[k]);
    }
    // The alternative survival after 3 is P S(t) with P = 1E-8: the baseline
    // inverse of 1E-8 = S(3) / 10, extrapolated beyond x(3) with the guarded
    // last hazard ln(1E-5 + 1E-10) - ln(1E-7 + 1E-10) (the guard shifts it by
    // 1E-3, which is why this is not exactly ln 100). Tolerance: P and S come
    // from float pow/exp of arguments near 20, a few 1e-6 relative, i.e.
    // about 1e-6 years here.
    const double guarded_hazard = std::log(1.0e-5 + 1.0e-10) - std::log(1.0e-7 + 1.0e-10);
    EXPECT_NEAR(t, 3.0 + std::log(10.0) / guarded_hazard, 2.0e-5);
}

TEST(HazardRatioDiagnostics, TinyBaselineSurvivalWritesTmppOnEachPass)
{
    const SurvivalCurve baseline = curve({0.0f, 1.0f}, {1.0f, 1.0e-5f}, 0.0f);
    // Ratios 1 throughout: P stays 1; S(2) = 1E-10 and S(3) = 1E-15 are
    // extrapolated and below 1.0E-6, S(1) = 1E-5 is not.
    const HazardRatioAlternative alternative{&baseline, 3, {0.0f, 1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 1.0f, 1.0f}};
    CollectedDiagnostics diagnostics;
    const float t = hazard_ratio_time_for_survival(alternative, 1.0e-20f, diagnostics);
    ASSERT_EQ(diagnostics.lines.size(), 2u);
    EXPECT_EQ(diagnostics.lines[0].text, " tmpp too small");
    EXPECT_EQ(diagnostics.lines[1].text, " tmpp too small");
    EXPECT_EQ(t, time_for_survival(baseline, 1.0e-20f));
}

TEST(CurveBuilders, ReadTheirDesignFields)
{
    TrialDesign design;
    design.baseline_intervals = 2;
    design.baseline_cutpoints = {0.0f, 5.0f, 8.0f};
    design.baseline_survival = {1.0f, 0.5f, 1.0e-5f};
    design.alt_intervals = 3;
    design.alt_cutpoints = {9.0f, 1.0f, 3.0f, 8.0f}; // element 0 is not part of the design
    design.alt_survival = {1.0f, 0.9f, 0.7f, 1.0e-5f};
    design.hazard_ratios = {0.0f, 0.6f, 0.7f, 0.8f};
    design.cens_control_intervals = 1;
    design.cens_control_cutpoints = {0.0f, 5.0f};
    design.cens_control_survival = {1.0f, 0.933f};
    design.cens_treat_intervals = 2;
    design.cens_treat_cutpoints = {0.0f, 4.0f, 6.0f};
    design.cens_treat_survival = {1.0f, 0.95f, 0.9f};

    const SurvivalCurve baseline = baseline_curve(design);
    EXPECT_EQ(baseline.count, 2);
    EXPECT_EQ(baseline.cutpoints, design.baseline_cutpoints);
    EXPECT_EQ(baseline.survival, design.baseline_survival);
    EXPECT_EQ(baseline.inverse_log_guard, 0.0f);

    const SurvivalCurve alternative = alternative_curve(design);
    EXPECT_EQ(alternative.count, 3);
    EXPECT_EQ(alternative.cutpoints[0], 0.0f);
    EXPECT_EQ(alternative.cutpoints[1], 1.0f);
    EXPECT_EQ(alternative.cutpoints[3], 8.0f);
    EXPECT_EQ(alternative.survival, design.alt_survival);
    EXPECT_EQ(alternative.inverse_log_guard, 1.0e-10f);

    const SurvivalCurve control = control_censoring_curve(design);
    EXPECT_EQ(control.count, 1);
    EXPECT_EQ(control.survival[1], 0.933f);
    EXPECT_EQ(control.inverse_log_guard, 1.0e-10f);
    const SurvivalCurve treatment = treatment_censoring_curve(design);
    EXPECT_EQ(treatment.count, 2);
    EXPECT_EQ(treatment.cutpoints[2], 6.0f);
    EXPECT_EQ(treatment.survival[2], 0.9f);
    EXPECT_EQ(treatment.inverse_log_guard, 1.0e-10f);

    const HazardRatioAlternative ratios = hazard_ratio_alternative(design, baseline);
    EXPECT_EQ(ratios.baseline, &baseline);
    EXPECT_EQ(ratios.count, 3);
    EXPECT_EQ(ratios.cutpoints[2], 3.0f);
    EXPECT_EQ(ratios.ratios[3], 0.8f);
}

} // namespace
} // namespace trialsim
