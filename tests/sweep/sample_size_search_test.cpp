#include <gtest/gtest.h>

#include <cmath>

#include "sweep/sample_size_search.h"

namespace trialsim
{
namespace
{

// A power rising with the size, reaching `threshold` exactly at `first`.
PowerEstimate step_power(int size, int first)
{
    return {size >= first ? 0.85 : 0.5, 0.01};
}

TEST(SampleSizeSearch, FindsTheFirstSizeThatReachesFromBelowAndAbove)
{
    for (const int start : {10, 900, 5000, 7000}) {
        for (const int first : {1, 11, 901, 1234, 6999, 7000}) {
            const SampleSizeSearch search =
                search_sample_size(1, 7000, start, 0.8, [first](int n) { return step_power(n, first); });
            ASSERT_TRUE(search.reached) << start << " " << first;
            EXPECT_EQ(search.chosen, first) << start;
            EXPECT_LT(search.powers.size(), 30u);
        }
    }
}

TEST(SampleSizeSearch, SaysWhenTheLargestSizeDoesNotReach)
{
    const SampleSizeSearch search = search_sample_size(1, 7000, 900, 0.9, [](int) {
        return PowerEstimate{0.6, 0.05};
    });
    EXPECT_FALSE(search.reached);
    EXPECT_EQ(search.chosen, 7000);
    EXPECT_EQ(search.powers.count(7000), 1u);
}

TEST(SampleSizeSearch, SimulationsToSettleTheChoice)
{
    EXPECT_EQ(simulations_to_settle({{0.9, 0.01}, {0.6, 0.01}}, 0.8), 0);
    // 0.79 ± 0.04 against 0.8: 4 * 0.79 * 0.21 / 0.01^2, give or take the rounding
    EXPECT_NEAR(static_cast<double>(simulations_to_settle({{0.79, 0.04}}, 0.8)), 6636, 1);
    EXPECT_EQ(simulations_to_settle({{0.8, 0.04}}, 0.8), -1);
}

} // namespace
} // namespace trialsim
