#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/boundary_preparation.h"
#include "engine/run_messages.h"
#include "report/free_format.h"
#include "report/results_lines.h"

namespace trialsim {
namespace {

// The messages as the report words them.
struct CollectedLines final : MessageSink {
    void message(const RunMessage& message) override
    {
        // Every line of every message is kept in arrival order, so the tests can check both how
        // many lines there are and where each one sits.
        for (const std::string& line : message_lines(message)) lines.push_back(line);
    }
    std::vector<std::string> lines;
};

const std::string b_too_small = "b is too small.  I will increase b by 0.1";

TEST(SettleHaybittleB, ABThatHoldsAlphaIsKept)
{
    float b = 3.0f;
    AnalysisArray cumulative_error{};
    AnalysisArray boundary{};
    CollectedLines messages;
    EXPECT_TRUE(settle_haybittle_b(b, 3, {0.0f, 1.0f, 2.0f, 3.0f}, 0.05f, 2, cumulative_error, boundary, messages));
    EXPECT_EQ(b, 3.0f);
    EXPECT_TRUE(messages.lines.empty());
    // With b = 3 every analysis before the last takes b as its boundary, and only the last one is
    // solved. Those earlier looks already spend part of alpha, so the last boundary ends above the
    // single-look value 1.96.
    EXPECT_EQ(boundary[1], 3.0f);
    EXPECT_EQ(boundary[2], 3.0f);
    EXPECT_GT(boundary[3], 1.96f);
    EXPECT_EQ(cumulative_error[3], 0.05f);
}

// No boundary below 5.0 spends a two-sided 1.0E-9, whatever b: the raise
// stops at 10 and says so, so the loop ends on any input.
TEST(SettleHaybittleB, GivesUpAtTenWhenNoBCanHoldAlpha)
{
    float b = 9.45f;
    AnalysisArray cumulative_error{};
    AnalysisArray boundary{};
    CollectedLines messages;
    EXPECT_FALSE(settle_haybittle_b(b, 2, {0.0f, 1.0f, 2.0f}, 1.0e-9f, 2, cumulative_error, boundary, messages));
    EXPECT_LE(b, 10.0f);
    // From 9.45, five raises reach about 9.95, and a sixth would pass 10. So five lines report a
    // raise and a sixth line reports the stop.
    EXPECT_GT(b + 0.1f, 10.0f);
    ASSERT_EQ(messages.lines.size(), 6u);
    for (std::size_t i = 0; i + 1 < messages.lines.size(); ++i) EXPECT_EQ(messages.lines[i], b_too_small);
    EXPECT_EQ(messages.lines.back(),
              free_line({"b is not raised beyond", 10.0f, ": the last analysis cannot spend the type I error."}));
}

TEST(SettleSiegmundB, ATinyBBecomesThreeAndAnInfiniteRangeLeavesIt)
{
    float b = 0.0005f;
    CollectedLines messages;
    settle_siegmund_b(b, 0.05f, std::numeric_limits<float>::infinity(), messages);
    // Starting at 0.0005, b is put at 3 outright, not raised by tenths. The infinite range then
    // leaves it at 3 with a second message.
    EXPECT_EQ(b, 3.0f);
    ASSERT_EQ(messages.lines.size(), 2u);
    EXPECT_EQ(messages.lines[0], "  b is set to 3.");
    EXPECT_EQ(messages.lines[1],
              free_line({"The variance range is not finite, so no b meets the type I error; b stays", 3.0f}));
}

TEST(SettleSiegmundB, RaisesByTenthsUntilTheRepeatedTestHoldsAlpha)
{
    float b = 2.0f;
    CollectedLines messages;
    settle_siegmund_b(b, 0.05f, 2.0f, messages);
    // (b - 1/b) phi(b) 2 + 4 phi(b) / b first falls to 0.05 between 2.7 and 2.8.
    EXPECT_NEAR(b, 2.8f, 1e-5f);
    EXPECT_EQ(messages.lines.size(), 16u) << "eight raises, a pair of lines each";
}

TEST(VarianceDefaults, OnlyValuesAtOrBelowTheThresholdAreReplaced)
{
    float vmin = 1.0e-8f;
    float vmax = 2.0e-8f;
    fill_variance_defaults(vmin, vmax, 4.0f, 9.0f);
    // The replacement threshold lies at or above 1.0E-8 and below 2.0E-8. So vmin is replaced and
    // vmax is left as given.
    EXPECT_EQ(vmin, 2.0f);
    EXPECT_EQ(vmax, 2.0e-8f);
}

TEST(WidestLogVarianceRange, IsAtLeastZeroAndSkipsNaN)
{
    // Entry 0 is zero in both arrays; entries 1 and 2 are compared. Here they give log(1/2) < 0
    // and log(4 / -1), which is NaN, so the result floors at 0. In the next call log 4 and log 8
    // compete, and log 8 wins.
    EXPECT_EQ(widest_log_variance_range({0.0f, 2.0f, -1.0f}, {0.0f, 1.0f, 4.0f}, 2), 0.0f);
    EXPECT_FLOAT_EQ(widest_log_variance_range({0.0f, 1.0f, 1.0f}, {0.0f, 4.0f, 8.0f}, 2), std::log(8.0f));
}

} // namespace
} // namespace trialsim
