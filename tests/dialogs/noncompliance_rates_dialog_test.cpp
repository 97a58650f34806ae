#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialogs/noncompliance_rates_dialog.h"
#include "dialogs/dialog_resources.h"

namespace trialsim {
namespace {

namespace r = resource;
using testing_support::elements;
using testing_support::Entries;

const Entries no_crossover{
    {r::noncompliance_dropin_points, "1"}, {r::noncompliance_dropin_times, "0"},
    {r::noncompliance_dropin_rates, "0"},  {r::noncompliance_dropout_points, "1"},
    {r::noncompliance_dropout_times, "0"}, {r::noncompliance_dropout_rates, "0"},
};

class NoncomplianceDialog : public testing_support::DialogFixture {
protected:
    void press_ok(const Entries& changes = {})
    {
        type_entries(no_crossover, changes);
        layer.press(r::noncompliance_ok).answer(MessageAnswer::cancel);
        edit_noncompliance_rates(design, layer);
    }
};

TEST_F(NoncomplianceDialog, NoCrossoverIsAcceptedUnchanged)
{
    design.dropin_rates[1] = 0.5f;
    press_ok();
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.noncompliance_complete, 1);
    EXPECT_EQ(design.dropin_points, 1);
    EXPECT_EQ(design.dropin_times[1], 0.0f);
    EXPECT_EQ(design.dropin_rates[1], 0.0f);
    EXPECT_EQ(design.dropout_points, 1);
    EXPECT_EQ(design.dropout_rates[1], 0.0f);
}

TEST_F(NoncomplianceDialog, FourRatesForFivePointsAreRefusedAfterCountAndTimesAreStored)
{
    press_ok({{r::noncompliance_dropin_points, "5"},
              {r::noncompliance_dropin_times, "0, 1, 2, 3, 4"},
              {r::noncompliance_dropin_rates, "0.03, 0.03, 0.03, 0.03"}});
    EXPECT_TRUE(rejected(r::noncompliance_dropin_rates, illegal_entries_text));
    EXPECT_EQ(design.dropin_points, 5);
    EXPECT_EQ(elements(design.dropin_times, 1, 5), (std::vector{0.0f, 1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(design.dropin_times_text.text(), "0, 1, 2, 3, 4");
    EXPECT_EQ(design.dropin_rates_text.text(), "");
    EXPECT_EQ(design.noncompliance_complete, 0);
}

TEST_F(NoncomplianceDialog, RatesOfZeroAndOneAreAccepted)
{
    press_ok({{r::noncompliance_dropin_rates, "1"}, {r::noncompliance_dropout_rates, "0"}});
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.dropin_rates[1], 1.0f);
    EXPECT_EQ(design.dropout_rates[1], 0.0f);
}

TEST_F(NoncomplianceDialog, RatesOutsideZeroToOneAreRefusedAndNotStored)
{
    for (const auto& [control_id, text] :
         {std::pair{r::noncompliance_dropin_rates, "1.5"}, std::pair{r::noncompliance_dropout_rates, "-0.2"}}) {
        design = TrialDesign{};
        layer.reset();
        press_ok({{control_id, text}});
        EXPECT_TRUE(refused_for(control_id, "crossover rates must lie between 0 and 1")) << text;
        EXPECT_EQ(design.dropin_rates[1], 0.0f);
        EXPECT_EQ(design.dropout_rates[1], 0.0f);
        EXPECT_EQ(design.noncompliance_complete, 0);
    }
}

TEST_F(NoncomplianceDialog, NonPositiveCountBecomesOne)
{
    press_ok({{r::noncompliance_dropout_points, "-2"}});
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.dropout_points, 1);
}

TEST_F(NoncomplianceDialog, TwentyPointsFitAndTwentyOneAreRefused)
{
    const std::string twenty = "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19";
    press_ok({{r::noncompliance_dropout_points, "20"},
              {r::noncompliance_dropout_times, twenty},
              {r::noncompliance_dropout_rates, "0 .1 .2 .3 .4 .5 .6 .7 .8 .9 1 .9 .8 .7 .6 .5 .4 .3 .2 .1"}});
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.dropout_times[20], 19.0f);

    press_ok({{r::noncompliance_dropout_points, "21"}, {r::noncompliance_dropout_times, twenty + " 20"}});
    EXPECT_TRUE(rejected(r::noncompliance_dropout_points, illegal_entries_text));
    EXPECT_EQ(design.dropout_points, 20);
}

} // namespace
} // namespace trialsim
