#include <gtest/gtest.h>

#include <cmath>

#include "boundaries/normal_distribution.h"
#include "boundaries/reference_normal.h"
#include "boundaries/use_functions.h"

namespace trialsim {
namespace {

TEST(UseFunctions, LinearSpendsInProportion)
{
    EXPECT_FLOAT_EQ(linear_use(0.05f, 0.5f), 0.025f);
    EXPECT_EQ(linear_use(0.05f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(linear_use(0.05f, 1.0f), 0.05f);
}

TEST(UseFunctions, PocockSpendsAlphaAtTheEnd)
{
    // 0.05 ln(2.71828): 0.05 up to the short constant, 3.4e-8 below it.
    EXPECT_NEAR(pocock_use(0.05f, 1.0f), 0.05f, 1e-7f);
    EXPECT_EQ(pocock_use(0.05f, 0.0f), 0.0f);
    // Independent: alpha ln(1 + (e - 1) t) at t = 0.3; 1e-7 absolute for the
    // single-precision rounding (the short constant moves it by only 2e-9).
    EXPECT_NEAR(pocock_use(0.05f, 0.3f), 0.05 * std::log(1.0 + (std::exp(1.0) - 1.0) * 0.3), 1e-7);
}

TEST(UseFunctions, PocockConstantIsTheShortOne)
{
    // ln(1 + 1.71828) = 1 - 6.9e-7, about ten single-precision steps below 1:
    // the full e - 1 would give 1 within one step.
    const float full_spend = pocock_use(1.0f, 1.0f);
    EXPECT_LT(full_spend, 1.0f - 3e-7f);
    EXPECT_GT(full_spend, 1.0f - 1.2e-6f);
}

struct ObfCase {
    float alpha;
    float t;
};

class OBrienFleming : public ::testing::TestWithParam<ObfCase> {};

TEST_P(OBrienFleming, IsTwiceTheTailAtTheScaledQuantile)
{
    const auto [alpha, t] = GetParam();
    const double expected = 2.0 * reference::upper_tail(reference::quantile(1.0 - alpha / 2.0) / std::sqrt(t));
    // Quantile and tail each carry about 2e-6 relative in single precision,
    // amplified by z^2/t in the far tail: 1e-4 relative.
    EXPECT_NEAR(obrien_fleming_use(alpha, t), expected, 1e-9 + 1e-4 * expected) << "t = " << t;
}

INSTANTIATE_TEST_SUITE_P(Table, OBrienFleming,
                         ::testing::Values(ObfCase{0.05f, 1.0f}, ObfCase{0.05f, 0.5f}, ObfCase{0.05f, 0.2f},
                                           ObfCase{0.05f, 0.8f}, ObfCase{0.025f, 0.4f}, ObfCase{0.1f, 0.6f}));

TEST(UseFunctions, OBrienFlemingSpendsAlphaAtTheEndAndNothingAtTheStart)
{
    EXPECT_NEAR(obrien_fleming_use(0.05f, 1.0f), 0.05f, 2e-7f);
    EXPECT_EQ(obrien_fleming_use(0.05f, 0.0f), 0.0f);
}

TEST(UseFunctions, OBrienFlemingTakesAFailedQuantileAsItComes)
{
    // alpha = 0: the quantile of 1 fails and gives 0, and 2 P(Z > 0) = 1.
    EXPECT_EQ(obrien_fleming_use(0.0f, 0.5f), 1.0f);
}

TEST(UseFunctions, SiegmundUsesTheInformationItself)
{
    // phi(b) (b - 1/b) ln(v / vmin) + 4 phi(b) / b, in double: 1e-6 relative.
    const double b = 3.0;
    const double phi = reference::density(b);
    const double expected = phi * (b - 1.0 / b) * std::log(4.0 / 1.5) + 4.0 * phi / b;
    EXPECT_NEAR(siegmund_use(3.0f, 4.0f, 1.5f), expected, 1e-6 * expected);
    // At v = vmin only the constant term is left.
    EXPECT_NEAR(siegmund_use(3.0f, 1.5f, 1.5f), 4.0 * phi / b, 1e-6 * phi);
}

TEST(UseFunctions, ChoiceSelectsTheFunctionAndDefaultsToSiegmund)
{
    const float alpha = 0.05f, t = 0.4f, b = 2.8f, v = 12.0f, vmin = 5.0f;
    EXPECT_EQ(use_function_error(1, alpha, t, b, v, vmin), obrien_fleming_use(alpha, t));
    EXPECT_EQ(use_function_error(2, alpha, t, b, v, vmin), pocock_use(alpha, t));
    EXPECT_EQ(use_function_error(3, alpha, t, b, v, vmin), linear_use(alpha, t));
    EXPECT_EQ(use_function_error(4, alpha, t, b, v, vmin), siegmund_use(b, v, vmin));
    EXPECT_EQ(use_function_error(0, alpha, t, b, v, vmin), siegmund_use(b, v, vmin));
    EXPECT_EQ(use_function_error(9, alpha, t, b, v, vmin), siegmund_use(b, v, vmin));
}

} // namespace
} // namespace trialsim
