#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialogs/design_options_dialog.h"
#include "dialogs/dialog_resources.h"

namespace trialsim {
namespace {

namespace r = resource;
using testing_support::Entries;

class DesignOptionsDialog : public testing_support::DialogFixture {
protected:
    void press_ok(const Entries& entries)
    {
        type_entries(entries);
        layer.press(r::options_ok).answer(MessageAnswer::cancel);
        edit_design_options(design, layer);
    }
};

// Every box empty: no option is used, and the design stays as it was without them.
TEST_F(DesignOptionsDialog, EmptyBoxesUseNoOption)
{
    press_ok({});
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.options_complete, 1);
    EXPECT_EQ(design.event_driven, 0);
    EXPECT_EQ(design.allocation_treatment, 1.0f);
    EXPECT_EQ(design.allocation_control, 1.0f);
    EXPECT_EQ(design.accrual_pieces, 0);
}

TEST_F(DesignOptionsDialog, RatioIsStoredAndReopensAsTyped)
{
    press_ok({{r::options_allocation_ratio, "2:1"}});
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.allocation_treatment, 2.0f);
    EXPECT_EQ(design.allocation_control, 1.0f);
    EXPECT_EQ(design.allocation_ratio_text.text(), "2:1");

    layer.press(standard_cancel_id);
    edit_design_options(design, layer);
    EXPECT_EQ(last_shown(r::design_options_dialog).text(r::options_allocation_ratio), "2:1");
}

// OK stores the options all or none. A refusal of a later option (here the
// event counts, with no analyses confirmed) after earlier ones were read,
// then Cancel, leaves every option as it was before the dialog opened, its
// texts and its flag included: SIMULATION runs the options last confirmed.
TEST_F(DesignOptionsDialog, RefusedOkThenCancelKeepsEveryOptionAsItWas)
{
    press_ok({{r::options_allocation_ratio, "3:1"},
              {r::options_accrual_lengths, "1, 2"},
              {r::options_accrual_rates, "100, 150"}});
    ASSERT_TRUE(no_message_box());

    press_ok({{r::options_allocation_ratio, "2:1"},
              {r::options_accrual_lengths, "4"},
              {r::options_accrual_rates, "50"},
              {r::options_analysis_events, "100, 200, 300"}});
    const auto& boxes = layer.message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, illegal_entries_text);
    EXPECT_EQ(boxes[0].buttons, MessageButtons::retry_cancel);
    EXPECT_EQ(boxes[0].last_read_control, r::options_analysis_events);
    EXPECT_FALSE(boxes[0].reason.empty());

    EXPECT_EQ(design.options_complete, 1);
    EXPECT_EQ(design.allocation_treatment, 3.0f);
    EXPECT_EQ(design.allocation_control, 1.0f);
    EXPECT_EQ(design.allocation_ratio_text.text(), "3:1");
    EXPECT_EQ(design.accrual_pieces, 2);
    EXPECT_EQ(design.accrual_lengths[2], 2.0f);
    EXPECT_EQ(design.accrual_rates[2], 150.0f);
    EXPECT_EQ(design.accrual_lengths_text.text(), "1, 2");
    EXPECT_EQ(design.accrual_rates_text.text(), "100, 150");
    EXPECT_EQ(design.event_driven, 0);
    EXPECT_EQ(design.analysis_events_text.text(), "");
}

// A ratio that is not two positive numbers is refused with its reason.
TEST_F(DesignOptionsDialog, RatioThatIsNotTwoPositiveNumbersIsRefused)
{
    press_ok({{r::options_allocation_ratio, "0:1"}});
    const auto& boxes = layer.message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, illegal_entries_text);
    EXPECT_EQ(boxes[0].last_read_control, r::options_allocation_ratio);
    EXPECT_FALSE(boxes[0].reason.empty());
    EXPECT_EQ(design.allocation_treatment, 1.0f);
    EXPECT_TRUE(design.allocation_ratio_text.text().empty());
}

TEST_F(DesignOptionsDialog, HelpShowsItsOwnPage)
{
    layer.press(r::options_help_button).press(r::help_ok).press(standard_cancel_id);
    edit_design_options(design, layer);
    EXPECT_EQ(shown(r::design_options_help).size(), 1u);
}

} // namespace
} // namespace trialsim
