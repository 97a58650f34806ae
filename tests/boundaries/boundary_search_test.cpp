#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "boundaries/boundary_search.h"
#include "boundaries/reference_boundary.h"
#include "boundaries/reference_normal.h"

namespace trialsim {
namespace {

AnalysisArray array_of(std::initializer_list<float> values)
{
    AnalysisArray a{};
    int i = 1;
    for (const float v : values) a[i++] = v;
    return a;
}

struct Search {
    float boundary;
    int failed;
};

// c[1..k-1] as given, alpha_cum[k] = alpha.
Search search(const AnalysisArray& info, std::initializer_list<float> earlier, float alpha, int sides = 2)
{
    const int k = static_cast<int>(earlier.size()) + 1;
    AnalysisArray c = array_of(earlier);
    AnalysisArray alpha_cum{};
    alpha_cum[k] = alpha;
    int failed = -1;
    search_boundary(k, info, alpha_cum, sides, failed, c);
    return {c[k], failed};
}

// The 12-node rule and the 0.005 trapezoid search with its refinement agree
// with a fine double-precision integration to about 2e-5 on these designs
// (measured); 1e-4 leaves room for single-precision rounding.
constexpr double method_tolerance = 1e-4;

struct FirstLookCase {
    float alpha;
    int sides;
};

class FirstLook : public ::testing::TestWithParam<FirstLookCase> {};

TEST_P(FirstLook, IsTheNormalQuantileOfAlphaOverSides)
{
    const auto [alpha, sides] = GetParam();
    const Search s = search(array_of({1.0f}), {}, alpha, sides);
    // Single-precision quantile: 2e-5.
    EXPECT_NEAR(s.boundary, reference::quantile(1.0 - alpha / sides), 2e-5);
    EXPECT_EQ(s.failed, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstLook,
                         ::testing::Values(FirstLookCase{0.05f, 2}, // 1.95996
                                           FirstLookCase{0.05f, 1}, // 1.64485
                                           FirstLookCase{0.05f, 3}, // alpha / 3: 2.12805
                                           FirstLookCase{0.01f, 2}));

TEST(SearchBoundary, FirstLookWithNothingToSpendCannotStop)
{
    const Search s = search(array_of({1.0f}), {}, 0.0f);
    EXPECT_EQ(s.boundary, no_stop_boundary);
    EXPECT_EQ(s.failed, 0);
}

TEST(SearchBoundary, TwoLooksSpendingHalfTheErrorEach)
{
    const AnalysisArray info = array_of({1.0f, 2.0f});
    AnalysisArray alpha_cum = array_of({0.025f, 0.05f});
    AnalysisArray c{};
    int failed = -1;
    search_boundary(1, info, alpha_cum, 2, failed, c);
    EXPECT_NEAR(c[1], 2.2414f, 1e-4f);
    search_boundary(2, info, alpha_cum, 2, failed, c);
    EXPECT_EQ(failed, 0);
    EXPECT_NEAR(c[2], 2.125f, 1e-3f);
    EXPECT_NEAR(c[2], reference::last_boundary({0.5, 1.0}, {c[1], 0.0}, 0.05), method_tolerance);
}

struct ConstantCase {
    int looks;
    double published; // Jennison and Turnbull (2000), Tables 2.1 and 2.3, alpha = 0.05 two-sided
    bool obrien_fleming;
};

class PublishedConstants : public ::testing::TestWithParam<ConstantCase> {};

// Equally spaced looks with the published boundaries at the first K - 1 looks
// must give back the published last boundary. The constants are given to
// three decimals, and the older Pocock values are up to 1.5e-3 off the exact
// constants (2.289 for 2.2904 at K = 3), so 3.5e-3.
TEST_P(PublishedConstants, LastBoundaryComesBack)
{
    const auto [looks, constant, obf] = GetParam();
    AnalysisArray info{};
    AnalysisArray c{};
    AnalysisArray alpha_cum{};
    for (int i = 1; i <= looks; ++i) {
        info[i] = static_cast<float>(i);
        c[i] = static_cast<float>(obf ? constant * std::sqrt(static_cast<double>(looks) / i) : constant);
    }
    const float expected = c[looks];
    alpha_cum[looks] = 0.05f;
    int failed = -1;
    search_boundary(looks, info, alpha_cum, 2, failed, c);
    EXPECT_EQ(failed, 0);
    EXPECT_NEAR(c[looks], expected, 0.0035);
}

INSTANTIATE_TEST_SUITE_P(PocockAndOBrienFleming, PublishedConstants,
                         ::testing::Values(ConstantCase{2, 2.178, false}, ConstantCase{3, 2.289, false},
                                           ConstantCase{4, 2.361, false}, ConstantCase{5, 2.413, false},
                                           ConstantCase{2, 1.977, true}, ConstantCase{3, 2.004, true},
                                           ConstantCase{4, 2.024, true}, ConstantCase{5, 2.040, true}));

TEST(SearchBoundary, UnequalInformationAgreesWithFineIntegration)
{
    const Search s = search(array_of({0.7f, 1.1f, 2.6f, 3.0f}), {3.2f, 2.6f, 2.3f}, 0.05f);
    EXPECT_EQ(s.failed, 0);
    EXPECT_NEAR(s.boundary, reference::last_boundary({0.7 / 3, 1.1 / 3, 2.6 / 3, 1.0}, {3.2, 2.6, 2.3, 0.0}, 0.05),
                method_tolerance);
}

TEST(SearchBoundary, OneSidedIsTwoSidedAtTwiceAlpha)
{
    const AnalysisArray info = array_of({1.0f, 2.0f, 3.0f});
    // 0.5 - a and (1 - 2a) / 2 round differently by at most an ulp of the target.
    EXPECT_NEAR(search(info, {2.5f, 2.2f}, 0.025f, 1).boundary, search(info, {2.5f, 2.2f}, 0.05f, 2).boundary, 1e-5f);
}

TEST(SearchBoundary, SidesOtherThanOneAreTwoSidedFromTheSecondLookOn)
{
    const AnalysisArray info = array_of({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(search(info, {2.5f, 2.2f}, 0.05f, 3).boundary, search(info, {2.5f, 2.2f}, 0.05f, 2).boundary);
}

TEST(SearchBoundary, TinyFinalInformationMeansEqualSpacing)
{
    const float equal = search(array_of({1.0f, 2.0f, 3.0f}), {2.4f, 2.3f}, 0.05f).boundary;
    EXPECT_EQ(search(array_of({0.0f, 0.0f, 0.0f}), {2.4f, 2.3f}, 0.05f).boundary, equal);
    EXPECT_EQ(search(array_of({0.9e-4f, 0.2e-4f, 1.0e-4f}), {2.4f, 2.3f}, 0.05f).boundary, equal);
    // Just above the switch the real fractions (0.1, 0.2, 1) count.
    const float real = search(array_of({0.101e-4f, 0.202e-4f, 1.01e-4f}), {2.4f, 2.3f}, 0.05f).boundary;
    EXPECT_NE(real, equal);
    EXPECT_NEAR(real, reference::last_boundary({0.1, 0.2, 1.0}, {2.4, 2.3, 0.0}, 0.05), method_tolerance);
}

TEST(SearchBoundary, LooksBelowTheSmallestFractionAreTreatedAsAbsent)
{
    // Even an earlier boundary of 0.5 (a certain stop) is ignored at f = 1e-9.
    const Search ignored = search(array_of({1.0e-9f, 1.0f}), {0.5f}, 0.05f);
    EXPECT_EQ(ignored.failed, 0);
    EXPECT_NEAR(ignored.boundary, 1.95996f, 2e-5f);
    // At 2e-8 the look counts: it is almost independent of the last, so the
    // last look must keep 0.95 / P(|Z| < 2) of continuation.
    const Search kept = search(array_of({2.0e-8f, 1.0f}), {2.0f}, 0.05f);
    EXPECT_EQ(kept.failed, 0);
    EXPECT_NEAR(kept.boundary, reference::last_boundary({2.0e-8, 1.0}, {2.0, 0.0}, 0.05), method_tolerance);
    EXPECT_NEAR(kept.boundary, 2.826f, 0.005f);
    EXPECT_NE(search(array_of({1.0e-8f, 1.0f}), {2.0f}, 0.05f).boundary, ignored.boundary);
}

TEST(SearchBoundary, LookTooCloseToThePreviousKeptLookIsIgnored)
{
    const float two_looks = search(array_of({1.0f, 2.0f}), {2.5f}, 0.05f).boundary;
    // f(2) - f(1) = 5e-6: ignored, whatever its boundary.
    const Search skipped = search(array_of({1.0f, 1.00001f, 2.0f}), {2.5f, 1.5f}, 0.05f);
    EXPECT_EQ(skipped.failed, 0);
    EXPECT_EQ(skipped.boundary, two_looks);
    // f(2) - f(1) = 1.5e-5: used. (So narrow a step is beyond what 12 nodes
    // resolve, which is why closer looks are dropped; the result only shows
    // that the look took part.)
    EXPECT_NE(search(array_of({1.0f, 1.00003f, 2.0f}), {2.5f, 1.5f}, 0.05f).boundary, two_looks);
}

TEST(SearchBoundary, FailsWhenTheTargetLiesBeyondFive)
{
    // Too much spent earlier: P(|Z1| > 1) is 0.32 already.
    const Search overspent = search(array_of({1.0f, 2.0f}), {1.0f}, 0.05f);
    EXPECT_EQ(overspent.failed, 1);
    EXPECT_EQ(overspent.boundary, no_stop_boundary);
    // Too little to spend: 1e-8 in total needs a last boundary of about 5.7.
    const Search tiny = search(array_of({1.0f, 2.0f}), {6.0f}, 1.0e-8f);
    EXPECT_EQ(tiny.failed, 1);
    EXPECT_EQ(tiny.boundary, no_stop_boundary);
}

TEST(SearchBoundary, WritesOnlyTheBoundaryOfLookK)
{
    AnalysisArray c{};
    for (int i = 0; i <= max_analyses; ++i) c[i] = 100.0f + static_cast<float>(i);
    c[1] = 2.6f;
    c[2] = 2.4f;
    AnalysisArray alpha_cum{};
    alpha_cum[3] = 0.05f;
    AnalysisArray expected = c;
    int failed = -1;
    search_boundary(3, array_of({1.0f, 2.0f, 3.0f}), alpha_cum, 2, failed, c);
    expected[3] = c[3];
    EXPECT_EQ(c, expected);
    EXPECT_LT(c[3], 3.0f);
}

// The final look carries no information beyond an earlier look: that look is
// the same data or more, so it is left out and the final look takes its place.
TEST(SearchBoundary, EarlierLookAtOrBeyondTheFinalInformationIsLeftOut)
{
    // Same information twice: the first-look boundary for the whole alpha
    // (exact for the repeated look whenever b >= 1.96).
    const Search same = search(array_of({2.0f, 2.0f}), {3.0f}, 0.05f);
    EXPECT_EQ(same.failed, 0);
    EXPECT_EQ(same.boundary, search(array_of({2.0f}), {}, 0.05f).boundary);
    // Falling information: the look at 3 is left out, the look at 1 kept.
    const Search falling = search(array_of({1.0f, 3.0f, 2.0f}), {2.5f, 2.0f}, 0.05f);
    EXPECT_EQ(falling.failed, 0);
    EXPECT_EQ(falling.boundary, search(array_of({1.0f, 2.0f}), {2.5f}, 0.05f).boundary);
}

} // namespace
} // namespace trialsim
