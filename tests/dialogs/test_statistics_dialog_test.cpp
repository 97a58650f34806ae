/*
 * Checks how edit_test_statistics reads the number of statistics and four lists, one value per
 * statistic: rho, tau and the lower and upper variances. The layer types them, presses OK and
 * answers any message box. Lists are stored from index 1 and their texts as typed. The fields are
 * read in order: count, rho, tau, then the variances. Each is stored once it passes, so a
 * rejection leaves earlier fields changed, the failing and later ones as they were, and
 * statistics_complete at 0.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialogs/test_statistics_dialog.h"
#include "dialogs/dialog_resources.h"

namespace trialsim {
namespace {

namespace r = resource;
using testing_support::elements;
using testing_support::Entries;

// Two statistics, so each list holds two values; both comma and blank separators are accepted.
const Entries two_statistics{
    {r::statistics_count, "2"},
    {r::statistics_rho, "0, 1"},
    {r::statistics_tau, "0 0.5"},
    {r::statistics_variance_min, "0, 0"},
    {r::statistics_variance_max, "0,12.5"},
};

class StatisticsDialog : public testing_support::DialogFixture {
protected:
    // Overrides the default entries with changes, presses OK, and gives answer, cancel by default,
    // to any message box.
    void press_ok(const Entries& changes, MessageAnswer answer = MessageAnswer::cancel)
    {
        type_entries(two_statistics, changes);
        layer.press(r::statistics_ok).answer(answer);
        edit_test_statistics(design, layer);
    }
};

TEST_F(StatisticsDialog, StoresTheFourListsAsEntered)
{
    press_ok({{r::statistics_rho, "0.5, 2"}});
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.statistics_complete, 1);
    EXPECT_EQ(design.num_statistics, 2);
    EXPECT_EQ(elements(design.rho, 1, 2), (std::vector{0.5f, 2.0f}));
    EXPECT_EQ(elements(design.tau, 1, 2), (std::vector{0.0f, 0.5f}));
    EXPECT_EQ(elements(design.variance_min, 1, 2), (std::vector{0.0f, 0.0f}));
    EXPECT_EQ(elements(design.variance_max, 1, 2), (std::vector{0.0f, 12.5f}));
    // The text is stored exactly as typed, with no blank added after the comma.
    EXPECT_EQ(design.variance_max_text.text(), "0,12.5");
}

TEST_F(StatisticsDialog, NumberZeroBecomesOneAndEachListNeedsOneValue)
{
    // A count of 0 is stored as 1, so each list must then have exactly one value.
    press_ok({{r::statistics_count, "0"},
              {r::statistics_rho, "1"},
              {r::statistics_tau, "2"},
              {r::statistics_variance_min, "3"},
              {r::statistics_variance_max, "4"}});
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.num_statistics, 1);
    EXPECT_EQ(design.tau[1], 2.0f);
}

// A negative power makes the weights overflow; 0 to 5 is the range.
struct PowerRefusal {
    int control_id;
    const char* text;
    const char* reason;
};

class StatisticsPowerRefusals : public StatisticsDialog, public testing::WithParamInterface<PowerRefusal> {};

TEST_P(StatisticsPowerRefusals, RefuseTheListAndKeepTheStoredOne)
{
    // Sevens in both power lists show that a refused list is not overwritten.
    design.rho = {0.0f, 7.0f, 7.0f};
    design.tau = {0.0f, 7.0f, 7.0f};
    press_ok({{GetParam().control_id, GetParam().text}});
    EXPECT_TRUE(refused_for(GetParam().control_id, GetParam().reason));
    EXPECT_EQ(design.statistics_complete, 0);
    // Each row refuses one list, and only that list's sevens are compared.
    const auto& refused_list = GetParam().control_id == r::statistics_rho ? design.rho : design.tau;
    EXPECT_EQ(elements(refused_list, 1, 2), (std::vector{7.0f, 7.0f}));
}

// The rows put the offending value first or second, below 0 or above 5.
INSTANTIATE_TEST_SUITE_P(Table, StatisticsPowerRefusals,
                         testing::Values(PowerRefusal{r::statistics_rho, "-1, 2", "rho must lie between 0 and 5"},
                                         PowerRefusal{r::statistics_rho, "0, 5.5", "rho must lie between 0 and 5"},
                                         PowerRefusal{r::statistics_tau, "0, -0.1", "tau must lie between 0 and 5"},
                                         PowerRefusal{r::statistics_tau, "6, 0", "tau must lie between 0 and 5"}));

TEST_F(StatisticsDialog, PowersAtTheEndsOfTheRangeAreAccepted)
{
    // Both 0 and 5 are accepted, so the range includes its ends.
    press_ok({{r::statistics_rho, "0, 5"}, {r::statistics_tau, "5, 0"}});
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(elements(design.rho, 1, 2), (std::vector{0.0f, 5.0f}));
    EXPECT_EQ(elements(design.tau, 1, 2), (std::vector{5.0f, 0.0f}));
}

TEST_F(StatisticsDialog, ShortTauListAndCancelKeepsNumberAndRhoOnly)
{
    design.tau_text.assign("9 9");
    design.tau[1] = 9.0f;
    design.variance_min[1] = 8.0f;
    design.statistics_complete = 1;
    // One tau value for two statistics is rejected after the count and rho have been stored.
    press_ok({{r::statistics_tau, "0"}});

    EXPECT_TRUE(rejected(r::statistics_tau, illegal_entries_text));
    EXPECT_EQ(design.num_statistics, 2);
    EXPECT_EQ(elements(design.rho, 1, 2), (std::vector{0.0f, 1.0f}));
    EXPECT_EQ(design.rho_text.text(), "0, 1");
    // Tau and its text keep their values from before OK, and the variance list after it is never
    // read.
    EXPECT_EQ(design.tau[1], 9.0f);
    EXPECT_EQ(design.tau_text.text(), "9 9");
    EXPECT_EQ(design.variance_min[1], 8.0f);
    EXPECT_EQ(design.statistics_complete, 0);
}

TEST_F(StatisticsDialog, MoreThanFiveStatisticsAreRefused)
{
    // Six rho values match the count, so the rejection comes from the count's limit of five.
    press_ok({{r::statistics_count, "6"}, {r::statistics_rho, "0 0 0 0 0 0"}});
    EXPECT_TRUE(rejected(r::statistics_count, illegal_entries_text));
    // The rejected count is not stored and stays 0.
    EXPECT_EQ(design.num_statistics, 0);
    EXPECT_EQ(design.statistics_complete, 0);
}

TEST_F(StatisticsDialog, FiveStatisticsAreAccepted)
{
    press_ok({{r::statistics_count, "5"},
              {r::statistics_rho, "0 1 2 3 4"},
              {r::statistics_tau, "0 0 0 0 1"},
              {r::statistics_variance_min, "0 0 0 0 0"},
              {r::statistics_variance_max, "0 0 0 0 0"}});
    ASSERT_TRUE(no_message_box());
    // Index 5 holds the fifth value, so the lists run from 1 to 5.
    EXPECT_EQ(design.rho[5], 4.0f);
    EXPECT_EQ(design.tau[5], 1.0f);
}

} // namespace
} // namespace trialsim
