#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "boundaries/normal_distribution.h"
#include "boundaries/reference_normal.h"

namespace trialsim {
namespace {

TEST(NormalDensity, MatchesClosedFormUpToSinglePrecision)
{
    // Relative 1e-6: a few single-precision roundings of the exponent and exp.
    for (const float x : {0.0f, 0.5f, -1.0f, 1.96f, -3.0f, 5.0f, 8.0f, 12.0f}) {
        const double expected = reference::density(x);
        EXPECT_NEAR(normal_density(x), expected, 1e-6 * expected) << "x = " << x;
    }
    EXPECT_NEAR(normal_density(0.0f), 0.3989423f, 1e-7f);
}

TEST(NormalDensity, IsCutToZeroWhereExpWouldUnderflow)
{
    // The exponent reaches -87 at |x| = sqrt(2 (87 - 0.9189385)) = 13.121.
    EXPECT_GT(normal_density(13.11f), 0.0f);
    EXPECT_GT(normal_density(-13.11f), 0.0f);
    EXPECT_EQ(normal_density(13.13f), 0.0f);
    EXPECT_EQ(normal_density(-13.13f), 0.0f);
    EXPECT_EQ(normal_density(13.2f), 0.0f);
    EXPECT_EQ(normal_density(std::numeric_limits<float>::infinity()), 0.0f);
}

struct TailCase {
    float z;
    bool upper;
};

class NormalTail : public ::testing::TestWithParam<TailCase> {};

// AS 66 is accurate to about 1e-7 absolute in double precision (Hill 1973);
// single-precision arithmetic adds a few units in the last place, so the
// tolerance is 3e-7 absolute plus 2e-6 relative (the far upper tail).
TEST_P(NormalTail, MatchesErfcReference)
{
    const auto [z, upper] = GetParam();
    const double expected = upper ? reference::upper_tail(z) : reference::cdf(z);
    EXPECT_NEAR(normal_tail(z, upper), expected, 3e-7 + 2e-6 * expected) << "z = " << z << " upper = " << upper;
}

INSTANTIATE_TEST_SUITE_P(BothBranchesBothTails, NormalTail,
                         ::testing::Values(TailCase{0.1f, true}, TailCase{0.7f, false}, TailCase{1.0f, true},
                                           TailCase{1.28f, true}, TailCase{1.2800001f, true}, TailCase{1.5f, false},
                                           TailCase{1.96f, true}, TailCase{2.5758293f, true}, TailCase{3.5f, true},
                                           TailCase{5.0f, true}, TailCase{6.9f, false}, TailCase{9.0f, true},
                                           TailCase{12.0f, true}, TailCase{-0.3f, true}, TailCase{-1.96f, false},
                                           TailCase{-4.0f, false}));

TEST(NormalTailEdges, ZeroGivesOneHalfInBothTails)
{
    EXPECT_EQ(normal_tail(0.0f, true), 0.5f);
    EXPECT_EQ(normal_tail(0.0f, false), 0.5f);
}

TEST(NormalTailEdges, IsExactlyZeroOrOneBeyondTheCutoffs)
{
    EXPECT_EQ(normal_tail(8.0f, false), 1.0f); // lower tail: cut at 7
    EXPECT_EQ(normal_tail(-8.0f, true), 1.0f);
    EXPECT_EQ(normal_tail(-19.0f, false), 0.0f);
    EXPECT_EQ(normal_tail(19.0f, true), 0.0f); // upper tail: cut at 18.66
    EXPECT_GT(normal_tail(10.0f, true), 0.0f); // still computed between 7 and 18.66
}

TEST(NormalTailEdges, ReflectsNegativeArguments)
{
    for (const float z : {0.3f, 1.28f, 2.0f, 6.5f}) EXPECT_EQ(normal_tail(-z, false), normal_tail(z, true)) << z;
}

TEST(NormalTailEdges, BranchesMeetAtTheSwitchPoint)
{
    // 1.28 is computed by the series branch, the next float by the continued
    // fraction; the true tail changes by only 1e-8 between them.
    const float below = normal_tail(1.28f, true);
    const float above = normal_tail(std::nextafter(1.28f, 2.0f), true);
    EXPECT_NEAR(below, 0.1003, 1e-4);
    EXPECT_NEAR(above, 0.1003, 1e-4);
    EXPECT_NEAR(below, above, 3e-7);
}

struct QuantileCase {
    float p;
    double expected; // from the erfc reference by bisection
};

class NormalQuantile : public ::testing::TestWithParam<QuantileCase> {};

// AS 70 is accurate to about 1.5e-8 in double precision (Odeh and Evans
// 1974); in single precision the tolerance is a few units in the last place
// of the result, 2e-6 relative (plus 1e-6 near 0, where p - 0.5 loses digits).
TEST_P(NormalQuantile, MatchesBisectedErfc)
{
    const auto [p, expected] = GetParam();
    int ifault = -1;
    const float z = normal_quantile(p, ifault);
    EXPECT_EQ(ifault, 0);
    EXPECT_NEAR(z, expected, 1e-6 + 2e-6 * std::fabs(expected)) << "p = " << p;
}

INSTANTIATE_TEST_SUITE_P(Table, NormalQuantile,
                         ::testing::Values(QuantileCase{0.975f, reference::quantile(0.975f)}, // 1.959964
                                           QuantileCase{0.95f, reference::quantile(0.95f)},
                                           QuantileCase{0.995f, reference::quantile(0.995f)},
                                           QuantileCase{0.9999f, reference::quantile(0.9999f)},
                                           QuantileCase{0.6f, reference::quantile(0.6f)},
                                           QuantileCase{0.025f, reference::quantile(0.025f)},
                                           QuantileCase{1.0e-6f, reference::quantile(1.0e-6f)},
                                           QuantileCase{1.0e-12f, reference::quantile(1.0e-12f)}));

TEST(NormalQuantileEdges, FamiliarValues)
{
    int ifault = -1;
    EXPECT_NEAR(normal_quantile(0.975f, ifault), 1.95996f, 1e-5f);
    EXPECT_EQ(ifault, 0);
    ifault = -1;
    EXPECT_EQ(normal_quantile(0.5f, ifault), 0.0f);
    EXPECT_EQ(ifault, 0);
}

TEST(NormalQuantileEdges, ReportsProbabilitiesOutsideTheOpenRange)
{
    for (const float p : {1.0f, 0.0f, 1.5f, -0.2f, 1.0e-21f, std::numeric_limits<float>::quiet_NaN()}) {
        int ifault = -1;
        EXPECT_EQ(normal_quantile(p, ifault), 0.0f) << p;
        EXPECT_EQ(ifault, 1) << p;
    }
}

TEST(NormalQuantileEdges, StaysFiniteDownToTheLimit)
{
    // The square of p leaves the normal single-precision range here; the
    // result must still be the quantile (AS 70 is coarse this far out: 1e-3).
    for (const float p : {1.0e-20f, 3.0e-20f, 1.0e-19f}) {
        int ifault = -1;
        const float z = normal_quantile(p, ifault);
        EXPECT_EQ(ifault, 0) << p;
        EXPECT_NEAR(z, reference::quantile(p), 1e-3) << p;
    }
}

TEST(NormalQuantileEdges, InvertsTheTail)
{
    // Round trip through two approximations: 1e-6 absolute in p.
    for (const float p : {0.01f, 0.2f, 0.7f, 0.975f, 0.999f}) {
        int ifault = 0;
        EXPECT_NEAR(normal_tail(normal_quantile(p, ifault), false), p, 1e-6f) << p;
    }
}

} // namespace
} // namespace trialsim
