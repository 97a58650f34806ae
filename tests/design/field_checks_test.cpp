#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/field_checks.h"

namespace trialsim {
namespace {

// A list check's input: element 0 (the anchor) first, then the values.
struct ListCase {
    const char* name;
    // Every list check shares this signature, so a single table row can hold any of them.
    Refusal (*check)(std::span<const float>, int);
    std::vector<float> array;
    std::string reason; // "" when accepted
};

class ListChecks : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListChecks, GiveTheReasonOrAccept)
{
    const ListCase& c = GetParam();
    // The count is the number of values after the anchor: {0, 1, 2, 3} passes 3.
    EXPECT_EQ(c.check(c.array, static_cast<int>(c.array.size()) - 1), c.reason);
}

const std::string not_decreasing = "analysis times must not decrease";
const std::string too_late = "analysis times must be at most 1000 years";
const std::string cutpoints = "cutpoints must increase from 0";
const std::string outside = "survival must lie between 0 and 1";
const std::string increasing = "survival must not increase";
const std::string rates = "crossover rates must lie between 0 and 1";

// Notes on the rows. Negative and equal times pass as long as they never decrease, and exactly
// 1000 years is allowed. AnchorIsNotRead starts at 42 yet passes, since cutpoints are read from
// element 1. In ZeroBeforeTheFloor, the inner 0 lies below the 0.00001 that follows it, so the
// survival counts as rising. Hazard ratios pass from 0.000001 up.
INSTANTIATE_TEST_SUITE_P(
    Table, ListChecks,
    ::testing::Values(
        ListCase{"IncreasingTimes", analysis_times_check, {0, 1, 2, 3}, ""},
        ListCase{"EqualTimes", analysis_times_check, {0, 3, 3, 3}, ""},
        ListCase{"NegativeEarlyTimes", analysis_times_check, {0, -2, 0, 3}, ""},
        ListCase{"OneTime", analysis_times_check, {0, 5}, ""},
        ListCase{"DecreasingTimes", analysis_times_check, {0, 1, 3, 2}, not_decreasing},
        ListCase{"LatestTime", analysis_times_check, {0, 1, 1000}, ""},
        ListCase{"TooLate", analysis_times_check, {0, 1, 1000.001f}, too_late},
        ListCase{"HangingLate", analysis_times_check, {0, 300000}, too_late},
        ListCase{"IncreasingCutpoints", curve_cutpoints_check, {0, 0.5f, 1, 8}, ""},
        ListCase{"AnchorIsNotRead", curve_cutpoints_check, {42, 1, 2}, ""},
        ListCase{"FirstCutpointZero", curve_cutpoints_check, {0, 0, 1}, cutpoints},
        ListCase{"EqualCutpoints", curve_cutpoints_check, {0, 1, 1}, cutpoints},
        ListCase{"DecreasingCutpoints", curve_cutpoints_check, {0, 2, 1}, cutpoints},
        ListCase{"SurvivalCurve", curve_survival_check, {1, 0.9f, 0.5f, 1.0e-5f}, ""},
        ListCase{"FlatSurvival", curve_survival_check, {1, 1, 1}, ""},
        ListCase{"IncreasingSurvival", curve_survival_check, {1, 0.1f, 0.5f, 0.9f}, increasing},
        ListCase{"AboveOne", curve_survival_check, {1, 1.01f, 0.5f}, outside},
        ListCase{"Negative", curve_survival_check, {1, -0.2f, 1.0e-5f}, outside},
        ListCase{"ZeroBeforeTheFloor",
                 curve_survival_check,
                 {1, 0.9f, 0, 1.0e-5f},
                 "survival must not increase (a last value below 0.00001 counts as 0.00001)"},
        ListCase{"HazardRatios", hazard_ratios_check, {0, 0.000001f, 0.7f, 3}, ""},
        ListCase{"HazardRatioZero", hazard_ratios_check, {0, 1, 0}, "hazard ratios must be at least 0.000001"},
        ListCase{"NegativeHazardRatio", hazard_ratios_check, {0, 1, -0.6f}, "hazard ratios must be at least 0.000001"},
        ListCase{"RatesInRange", crossover_rates_check, {0, 0, 0.5f, 1}, ""},
        ListCase{"RateAboveOne", crossover_rates_check, {0, 0.5f, 1.5f}, rates},
        ListCase{"NegativeRate", crossover_rates_check, {0, -0.1f}, rates},
        ListCase{"RhoInRange", rho_check, {0, 0, 1, 5}, ""},
        ListCase{"NegativeRho", rho_check, {0, 1, -0.5f}, "rho must lie between 0 and 5"},
        ListCase{"LargeTau", tau_check, {0, 5.01f}, "tau must lie between 0 and 5"}),
    [](const auto& test) { return test.param.name; });

TEST(FieldChecks, OnlyTheCountedValuesAreChecked)
{
    // With a count of 2, only 1 and 2 are read. The falling 0.5 in element 3 lies past the count,
    // and the same holds for the -1 past rho's count of 1.
    const std::vector<float> times{0, 1, 2, 0.5f};
    EXPECT_EQ(analysis_times_check(times, 2), "");
    const std::vector<float> rho{0, 1, -1};
    EXPECT_EQ(rho_check(rho, 1), "");
}

TEST(FieldChecks, TypeOneErrorBelowOne)
{
    // The bound is strict: 0.999 passes and exactly 1 is refused.
    EXPECT_EQ(type1_error_check(0.999f), "");
    EXPECT_EQ(type1_error_check(1.0f), "type I error must be below 1");
}

TEST(FieldChecks, OneOrTwoSides)
{
    EXPECT_EQ(num_sides_check(1), "");
    EXPECT_EQ(num_sides_check(2), "");
    EXPECT_EQ(num_sides_check(3), "number of sides must be 1 or 2");
}

TEST(FieldChecks, SeedsTheGeneratorCannotStartFrom)
{
    // Going by the reason text, both ends of ±161803392 are accepted. 161803392 itself passes,
    // while 1000000000 lies outside.
    EXPECT_EQ(seed_check(-123457), "");
    EXPECT_EQ(seed_check(161803392), "");
    EXPECT_EQ(seed_check(1000000000),
              "the random number generator cannot start from this seed; every seed from -161803392 to 161803392 "
              "works");
}

} // namespace
} // namespace trialsim
