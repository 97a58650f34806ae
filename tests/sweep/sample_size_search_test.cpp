/*
 * Tests the probit fit and the sample-size search against a synthetic power curve. NoisyPower
 * gives the exact curve Phi(slope·sqrt(n) − offset) and its exact crossing of a target. When the
 * search calls it as its simulator, it returns a binomial count of rejections drawn from its own
 * mt19937_64. fit_probit is checked on nearly exact proportions. search_sample_size is checked for
 * interval coverage and spread over 200 reseeded curves, for whole values inside bounds and for
 * ranges that miss the crossing. simulations_for_width is checked for its square-root scaling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "sweep/probit_fit.h"
#include "sweep/sample_size_search.h"

namespace trialsim {
namespace {

// A power curve of the logrank kind, Phi(slope sqrt(n) - offset), sampled with
// binomial noise from a generator of the test's own.
class NoisyPower {
public:
    NoisyPower(double slope, double offset, int simulations, std::uint64_t seed)
        : slope_(slope), offset_(offset), simulations_(simulations), random_(seed)
    {}

    double truth(double value) const { return normal_cdf(slope_ * std::sqrt(value) - offset_); }

    // Inverts truth: sqrt(n) = (quantile(target) + offset) / slope, then squared; with slope 0.1,
    // offset 2 and target 0.5 the quantile is 0, so t = 20 and n = 400.
    double crossing(double target) const
    {
        const double t = (normal_quantile(target) + offset_) / slope_;
        return t * t;
    }

    // The int argument is ignored. The call draws simulations_ uniforms and counts those below the
    // true power, so the count is Binomial(simulations_, p).
    PointPower operator()(double value, int)
    {
        PointPower power{0, simulations_, 0};
        const double p = truth(value);
        for (int i = 0; i < simulations_; ++i)
            if (static_cast<double>(random_() >> 11) * 0x1p-53 < p) ++power.rejections;
        return power;
    }

private:
    double slope_;
    double offset_;
    int simulations_;
    std::mt19937_64 random_;
};

TEST(ProbitFit, RecoversTheCurveFromExactProportionsAndSolvesForTheTarget)
{
    std::vector<BinomialPoint> points;
    // t plays the part of sqrt(n); the powers are Phi(0.15 t − 3.2), from Phi(−0.2) at t = 20 to
    // Phi(1.0) at t = 28.
    for (const double t : {20.0, 22.0, 24.0, 26.0, 28.0}) {
        const double p = normal_cdf(0.15 * t - 3.2);
        // Counts out of a million, rounded, so each proportion is within 5e-7 of the curve.
        points.push_back({t, static_cast<int>(std::lround(p * 1e6)), 1000000});
    }
    const ProbitFit fit = fit_probit(points);
    ASSERT_TRUE(fit.fitted);
    EXPECT_NEAR(fit.slope, 0.15, 1e-4);
    // The fit's linear predictor is written about its center, so at t = 20 it must equal 0.15·20 −
    // 3.2 = −0.2.
    EXPECT_NEAR(fit.intercept + fit.slope * (20 - fit.center), 0.15 * 20 - 3.2, 1e-4);
    const Crossing found = crossing(fit, 0.8);
    // (0.8416 + 3.2) / 0.15 is about 26.94.
    EXPECT_NEAR(found.t, (normal_quantile(0.8) + 3.2) / 0.15, 1e-3);
    // A million trials per point: the crossing is known to a few thousandths.
    EXPECT_GT(found.se, 0);
    EXPECT_LT(found.se, 0.01);
    // interval_quantile must be the two-sided 95% normal quantile, about 1.96.
    EXPECT_NEAR(normal_quantile(0.975), interval_quantile, 1e-12);
}

TEST(ProbitFit, RefusesPointsThatShowNoCurve)
{
    EXPECT_FALSE(fit_probit({}).fitted);
    EXPECT_FALSE(fit_probit({{5, 10, 20}, {5, 12, 20}}).fitted); // one t: no slope
}

// The interval's coverage and the answers' spread over many repetitions with
// fresh noise: the reported interval is neither too narrow nor too wide.
TEST(SampleSizeSearch, IntervalCoversTheTrueCrossingAboutNineteenTimesInTwenty)
{
    const int repetitions = 200;
    int covered = 0;
    double sum = 0, sum_squares = 0, half_widths = 0;
    for (int r = 0; r < repetitions; ++r) {
        // The same curve each time, with seed 1000 + r and 400 simulations per point.
        NoisyPower power(0.1, 2.0, 400, 1000 + r);
        const SampleSizeSearch search = search_sample_size({1, 7000, 900, true}, 0.8, std::ref(power));
        ASSERT_EQ(search.outcome, SearchOutcome::found) << r;
        const double truth = power.crossing(0.8);
        covered += search.lower <= truth && truth <= search.upper ? 1 : 0;
        sum += search.answer;
        sum_squares += search.answer * search.answer;
        half_widths += (search.upper - search.lower) / 2;
    }
    RecordProperty("covered", covered);
    // Binomial(200, 0.95): 183 and 197 are about 2.5 standard deviations away.
    EXPECT_GE(covered, 183);
    EXPECT_LE(covered, 197);
    const double mean = sum / repetitions;
    // The sample standard deviation of the answers, with n − 1 in the denominator.
    const double spread = std::sqrt((sum_squares - repetitions * mean * mean) / (repetitions - 1));
    RecordProperty("spread_to_reported", std::to_string(spread * interval_quantile / (half_widths / repetitions)));
    // The spread in units of the mean reported half-width divided by 1.96; a ratio near 1 means
    // the reported intervals are as wide as the answers really vary, within 20%.
    EXPECT_NEAR(spread * interval_quantile / (half_widths / repetitions), 1, 0.2);
    // Seed 0 only builds an object for crossing, which draws no random numbers; the mean answer
    // must lie within 0.3 spreads of the true crossing.
    EXPECT_NEAR(mean, NoisyPower(0.1, 2.0, 400, 0).crossing(0.8), 0.3 * spread);
}

TEST(SampleSizeSearch, WholeValuesStayWholeAndWithinTheRange)
{
    NoisyPower power(0.1, 2.0, 200, 7);
    const SampleSizeSearch search = search_sample_size({300, 2000, 1500, true}, 0.8, std::ref(power));
    ASSERT_EQ(search.outcome, SearchOutcome::found);
    for (const SearchPoint& point : search.points) {
        EXPECT_EQ(point.value, std::round(point.value));
        EXPECT_GE(point.value, 300);
        EXPECT_LE(point.value, 2000);
    }
    // Numbered in the order simulated, each number once: the numbers pick the seeds.
    for (std::size_t i = 0; i < search.points.size(); ++i) EXPECT_EQ(search.points[i].number, static_cast<int>(i));
    EXPECT_LE(search.points.size(), 40u);
}

TEST(SampleSizeSearch, SaysWhenTheRangeDoesNotHoldTheCrossing)
{
    NoisyPower high(0.1, 2.0, 400, 3); // crosses 0.8 near 790
    // The whole range lies above the crossing, so the smallest value already reaches the target
    // and is the answer.
    SampleSizeSearch search = search_sample_size({2000, 7000, 3000, true}, 0.8, std::ref(high));
    EXPECT_EQ(search.outcome, SearchOutcome::smallest_reaches);
    EXPECT_EQ(search.answer, 2000);
    search = search_sample_size({10, 300, 100, true}, 0.8, std::ref(high));
    EXPECT_EQ(search.outcome, SearchOutcome::largest_falls_short);
    EXPECT_EQ(search.answer, 300);
    // A real-valued key (a time), searched without rounding.
    NoisyPower time(2.0, 2.0, 400, 4);
    // The false flag leaves the values unrounded; the interval must straddle the exact crossing.
    search = search_sample_size({0.1, 50, 5, false}, 0.8, std::ref(time));
    ASSERT_EQ(search.outcome, SearchOutcome::found);
    EXPECT_LT(search.lower, time.crossing(0.8));
    EXPECT_GT(search.upper, time.crossing(0.8));
}

TEST(SampleSizeSearch, SimulationsForWidthShrinkWithTheirSquareRoot)
{
    // The count scales with the square of the width ratio: 400 simulations at width 40 become 1600
    // at width 20 and 100 at width 80, and a width of zero gives 0.
    EXPECT_EQ(simulations_for_width(400, 40, 20), 1600);
    EXPECT_EQ(simulations_for_width(400, 40, 80), 100);
    EXPECT_EQ(simulations_for_width(400, 40, 0), 0);
}

} // namespace
} // namespace trialsim
