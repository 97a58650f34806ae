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

// A ratio that is not two positive numbers is refused with its reason; Cancel
// leaves the options incomplete, so that SIMULATION asks for them again.
TEST_F(DesignOptionsDialog, RatioThatIsNotTwoPositiveNumbersIsRefused)
{
    press_ok({{r::options_allocation_ratio, "0:1"}});
    const auto& boxes = layer.message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, illegal_entries_text);
    EXPECT_EQ(boxes[0].buttons, MessageButtons::retry_cancel);
    EXPECT_EQ(boxes[0].last_read_control, r::options_allocation_ratio);
    EXPECT_FALSE(boxes[0].reason.empty());
    EXPECT_EQ(design.options_complete, 0);
}

TEST_F(DesignOptionsDialog, HelpShowsItsOwnPage)
{
    layer.press(r::options_help_button).press(r::help_ok).press(standard_cancel_id);
    edit_design_options(design, layer);
    EXPECT_EQ(shown(r::design_options_help).size(), 1u);
}

} // namespace
} // namespace trialsim
