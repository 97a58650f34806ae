#include <gtest/gtest.h>

#include <string>

#include "design/default_design.h"
#include "dialog_fixture.h"
#include "dialogs/interim_analysis_dialog.h"
#include "dialogs/stop_boundaries_dialog.h"
#include "dialogs/dialog_resources.h"

namespace trialsim {
namespace {

namespace r = resource;
using testing_support::elements;

constexpr std::string_view interim_first =
    "Please input the number of interim analysis first in the \"Interim Analysis Info.\" category ";

class BoundaryDialogs : public testing_support::DialogFixture {
protected:
    /// The interim analysis category as confirmed earlier: k analyses, type I error 0.05, two-sided.
    void interim_confirmed(int k)
    {
        design.num_analyses = k;
        design.type1_error = 0.05f;
        design.num_sides = 2;
        design.num_sides_text.assign("2");
        design.interim_complete = 1;
    }

    /// Confirms the interim analysis dialog with k analyses at `times`, two-sided.
    void confirm_interim_dialog(const std::string& k, const std::string& times)
    {
        layer.type_all({{r::interim_num_analyses, k},
                        {r::interim_analysis_times, times},
                        {r::interim_accrual_period, "1"},
                        {r::interim_accrual_rate, "100"},
                        {r::interim_type1_error, "0.05"},
                        {r::interim_num_sides, "2"},
                        {r::interim_seed, "1"},
                        {r::interim_num_simulations, "10"}});
        layer.press(r::interim_ok);
        edit_interim_analysis(design, layer);
    }

    /// Queues choosing `method_button` and "Next".
    HeadlessDialogLayer& choose(int method_button) { return layer.select(method_button).press(r::method_next); }

    int method_dialog_exit() const { return last_shown(r::method_dialog).exit_value; }
};

TEST_F(BoundaryDialogs, SludWeiAndUserBoundariesNeedTheInterimAnalysisFirst)
{
    for (int method : {1, 4}) {
        layer.reset();
        choose(method == 1 ? r::method_slud_wei : r::method_user);
        edit_stop_boundaries(design, layer);

        ASSERT_EQ(layer.message_boxes().size(), 1u);
        const ShownMessageBox& box = layer.message_boxes().front();
        EXPECT_EQ(box.text, interim_first);
        EXPECT_EQ(box.caption, "Incomplete Entries");
        EXPECT_EQ(box.icon, MessageIcon::none);
        EXPECT_EQ(box.buttons, MessageButtons::ok);
        EXPECT_EQ(box.owner_template, r::method_dialog);
        EXPECT_EQ(layer.opened_dialogs().size(), 1u) << "no sub-dialog, and the method dialog is closed";
        EXPECT_EQ(design.boundary_method, method);
        EXPECT_EQ(design.boundary_method_choice, method);
        EXPECT_EQ(design.boundary_complete, 0);
    }
}

TEST_F(BoundaryDialogs, SludWeiErrorsBecomeRunningSums)
{
    interim_confirmed(3);
    choose(r::method_slud_wei).type(r::error_spending_errors, "0.01, 0.015, 0.025").press(r::error_spending_ok);
    edit_stop_boundaries(design, layer);

    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.boundary_complete, 1);
    EXPECT_EQ(design.boundary_method, 1);
    // Summed in single precision, in order.
    EXPECT_EQ(elements(design.cumulative_error, 0, 4),
              (std::vector{0.0f, 0.01f, 0.01f + 0.015f, (0.01f + 0.015f) + 0.025f}));
    EXPECT_NEAR(design.cumulative_error[3], 0.05f, 1.0e-6f);
    EXPECT_EQ(design.error_spending_text.text(), "0.01, 0.015, 0.025");
    EXPECT_EQ(method_dialog_exit(), r::method_next) << "a completed sub-dialog closes the method dialog";
}

TEST_F(BoundaryDialogs, SludWeiSumMissingTheTypeOneErrorIsRefusedAfterItIsStored)
{
    interim_confirmed(3);
    choose(r::method_slud_wei).type(r::error_spending_errors, "0.01, 0.01, 0.01").press(r::error_spending_ok);
    layer.answer(MessageAnswer::cancel);
    edit_stop_boundaries(design, layer);

    EXPECT_TRUE(rejected(r::error_spending_errors, illegal_entries_text));
    EXPECT_EQ(design.boundary_complete, 0);
    EXPECT_FLOAT_EQ(design.cumulative_error[3], 0.03f);
    EXPECT_EQ(design.error_spending_text.text(), "0.01, 0.01, 0.01");
    EXPECT_EQ(method_dialog_exit(), standard_cancel_id) << "the method dialog stayed open until closed";
}

TEST_F(BoundaryDialogs, SludWeiRetryLetsTheErrorsBeCorrected)
{
    interim_confirmed(2);
    choose(r::method_slud_wei).type(r::error_spending_errors, "0.01 0.01").press(r::error_spending_ok);
    layer.answer(MessageAnswer::retry).type(r::error_spending_errors, "0.01 0.04").press(r::error_spending_ok);
    edit_stop_boundaries(design, layer);
    EXPECT_EQ(layer.message_boxes().size(), 1u);
    EXPECT_EQ(design.boundary_complete, 1);
    EXPECT_EQ(shown(r::error_spending_dialog).size(), 1u);
}

TEST_F(BoundaryDialogs, SludWeiWithOneAnalysisSpendsTheWholeTypeOneError)
{
    interim_confirmed(1);
    choose(r::method_slud_wei).type(r::error_spending_errors, "0.7").press(r::error_spending_ok);
    edit_stop_boundaries(design, layer);
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.cumulative_error[0], 0.0f);
    EXPECT_EQ(design.cumulative_error[1], 0.05f);
    EXPECT_EQ(design.error_spending_text.text(), "0.7");
}

TEST_F(BoundaryDialogs, PocockCompletesWithoutLookingAtB)
{
    choose(r::method_lan_demets).select(r::use_function_pocock).type(r::use_function_b, "x").press(r::use_function_ok);
    edit_stop_boundaries(design, layer);
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.boundary_complete, 1);
    EXPECT_EQ(design.boundary_method, 2);
    EXPECT_EQ(design.use_function, 2);
    EXPECT_EQ(design.use_function_choice, 2);
    EXPECT_EQ(design.siegmund_b_text.text(), "");
}

TEST_F(BoundaryDialogs, SiegmundWithoutBIsIncompleteAfterTheUseFunctionIsStored)
{
    design.siegmund_b_text.assign("3");
    choose(r::method_lan_demets).select(r::use_function_siegmund).press(r::use_function_ok);
    layer.answer(MessageAnswer::cancel);
    edit_stop_boundaries(design, layer);

    EXPECT_EQ(last_shown(r::use_function_dialog).text(r::use_function_b), "")
        << "the b field opens empty unless the stored choice is Siegmund's";
    EXPECT_TRUE(last_shown(r::use_function_dialog).selected(r::use_function_obrien_fleming));
    EXPECT_TRUE(rejected(r::use_function_b, incomplete_entries_text));
    EXPECT_EQ(design.use_function, 4);
    EXPECT_EQ(design.use_function_choice, 4);
    EXPECT_EQ(design.boundary_complete, 0);
}

TEST_F(BoundaryDialogs, SiegmundBIsStoredAsEntered)
{
    choose(r::method_lan_demets).select(r::use_function_siegmund).type(r::use_function_b, "0.001");
    layer.press(r::use_function_ok);
    edit_stop_boundaries(design, layer);
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.boundary_b, 0.001f) << "the note in the dialog is not applied";
    EXPECT_EQ(design.siegmund_b_text.text(), "0.001");
    EXPECT_EQ(design.boundary_complete, 1);
}

struct HaybittleCase {
    const char* text;
    float b;
};

class HaybittleB : public BoundaryDialogs, public testing::WithParamInterface<HaybittleCase> {};

TEST_P(HaybittleB, SmallBBecomesThree)
{
    choose(r::method_haybittle).type(r::haybittle_b, GetParam().text).press(r::haybittle_ok);
    edit_stop_boundaries(design, layer);
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.boundary_b, GetParam().b);
    EXPECT_EQ(design.haybittle_b_text.text(), GetParam().text);
    EXPECT_EQ(design.boundary_method, 3);
    EXPECT_EQ(design.boundary_complete, 1);
}

INSTANTIATE_TEST_SUITE_P(Rule, HaybittleB,
                         testing::Values(HaybittleCase{"0", 3.0f}, HaybittleCase{"0.01", 3.0f},
                                         HaybittleCase{"-2", 3.0f}, HaybittleCase{"0.02", 0.02f},
                                         HaybittleCase{"2.5", 2.5f}));

TEST_F(BoundaryDialogs, CancelledSubDialogKeepsTheMethodAndReturnsToTheMethodDialog)
{
    design.boundary_complete = 1;
    design.boundary_method = 2;
    choose(r::method_haybittle).press(standard_cancel_id);
    // Still open with method 3 chosen: "Next" again opens the Haybittle dialog.
    layer.press(r::method_next).type(r::haybittle_b, "2").press(r::haybittle_ok);
    edit_stop_boundaries(design, layer);
    EXPECT_EQ(shown(r::haybittle_dialog).size(), 2u);
    EXPECT_EQ(shown(r::method_dialog).size(), 1u);
    EXPECT_EQ(design.boundary_complete, 1);
    EXPECT_EQ(design.boundary_b, 2.0f);
}

TEST_F(BoundaryDialogs, NextStoresTheMethodAndClearsTheFlagEvenWhenTheSubDialogIsCancelled)
{
    design.boundary_complete = 1;
    choose(r::method_haybittle).press(standard_cancel_id).press(standard_cancel_id);
    edit_stop_boundaries(design, layer);
    EXPECT_EQ(design.boundary_method, 3);
    EXPECT_EQ(design.boundary_method_choice, 3);
    EXPECT_EQ(design.boundary_complete, 0);
    EXPECT_EQ(method_dialog_exit(), standard_cancel_id);
}

TEST_F(BoundaryDialogs, CancelInTheMethodDialogChangesNothing)
{
    design.boundary_complete = 1;
    layer.select(r::method_user).press(standard_cancel_id);
    edit_stop_boundaries(design, layer);
    EXPECT_EQ(design.boundary_method_choice, 1);
    EXPECT_EQ(design.boundary_method, 0);
    EXPECT_EQ(design.boundary_complete, 1);
}

TEST_F(BoundaryDialogs, UserUpperBoundariesOfZeroOrLessBecome196)
{
    interim_confirmed(4);
    design.futility_boundary_text.assign("old");
    choose(r::method_user).type(r::user_upper_boundary, "0, -1, 0.00001, 2.5").press(r::user_ok);
    edit_stop_boundaries(design, layer);
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(elements(design.upper_boundary, 1, 4), (std::vector{1.96f, 1.96f, 1.96f, 2.5f}));
    EXPECT_EQ(design.futility_flag, 1.0f);
    EXPECT_EQ(design.futility_choice, 1);
    EXPECT_EQ(design.num_sides, 2);
    EXPECT_EQ(design.futility_boundary_text.text(), "old") << "not read with futility No";
    EXPECT_EQ(design.boundary_complete, 1);
}

TEST_F(BoundaryDialogs, FutilityYesMakesTheTestOneSidedBeforeTheListIsChecked)
{
    interim_confirmed(2);
    choose(r::method_user).type(r::user_upper_boundary, "2 2").select(r::user_futility_yes);
    layer.type(r::user_futility_boundary, "0").press(r::user_ok).answer(MessageAnswer::cancel);
    edit_stop_boundaries(design, layer);

    EXPECT_TRUE(rejected(r::user_futility_boundary, illegal_entries_text));
    EXPECT_EQ(design.num_sides, 1);
    EXPECT_EQ(design.num_sides_text.text(), "2");
    EXPECT_EQ(design.futility_choice, 2);
    EXPECT_EQ(design.futility_flag, 2.0f);
    EXPECT_EQ(design.boundary_complete, 0);
}

TEST_F(BoundaryDialogs, FutilityValuesAreStoredWithoutARule)
{
    interim_confirmed(2);
    choose(r::method_user).type(r::user_upper_boundary, "3 2").select(r::user_futility_yes);
    layer.type(r::user_futility_boundary, "-1, 0").press(r::user_ok);
    edit_stop_boundaries(design, layer);
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(elements(design.futility_boundary, 1, 2), (std::vector{-1.0f, 0.0f}));
    EXPECT_EQ(design.boundary_complete, 1);
}

TEST_F(BoundaryDialogs, UserBoundaryDialogShowsTheFutilityListOnlyForYes)
{
    interim_confirmed(2);
    design.upper_boundary_text.assign("3 2");
    design.futility_boundary_text.assign("0 1");
    for (int choice : {1, 2}) {
        design.futility_choice = choice;
        edit_user_boundaries(design, layer);
        const OpenedDialog opened = last_shown(r::user_boundary_dialog);
        EXPECT_EQ(opened.text(r::user_upper_boundary), "3 2");
        EXPECT_EQ(opened.text(r::user_futility_boundary), choice == 2 ? "0 1" : "");
        EXPECT_EQ(opened.selected(r::user_futility_no), choice == 1);
        EXPECT_EQ(opened.selected(r::user_futility_yes), choice == 2);
    }
}

// Confirming interim analysis again parses "2" again; the boundary flag is untouched.
TEST_F(BoundaryDialogs, InterimConfirmationAfterFutilityRestoresTwoSides)
{
    interim_confirmed(2);
    design.analysis_times_text.assign("1 2");
    choose(r::method_user).type(r::user_upper_boundary, "3 2").select(r::user_futility_yes);
    layer.type(r::user_futility_boundary, "0 0").press(r::user_ok);
    edit_stop_boundaries(design, layer);
    ASSERT_EQ(design.num_sides, 1);

    confirm_interim_dialog("2", "1 2");
    EXPECT_EQ(design.num_sides, 2);
    EXPECT_EQ(design.boundary_complete, 1);
}

TEST_F(BoundaryDialogs, OtherMethodsFieldsStayAsTheyWere)
{
    interim_confirmed(2);
    choose(r::method_user).type(r::user_upper_boundary, "3 2").select(r::user_futility_yes);
    layer.type(r::user_futility_boundary, "0 0").press(r::user_ok);
    edit_stop_boundaries(design, layer);
    choose(r::method_slud_wei).type(r::error_spending_errors, "0.02 0.03").press(r::error_spending_ok);
    edit_stop_boundaries(design, layer);
    EXPECT_EQ(design.boundary_method, 1);
    EXPECT_EQ(design.futility_flag, 2.0f);
    EXPECT_EQ(elements(design.upper_boundary, 1, 2), (std::vector{3.0f, 2.0f}));
}

TEST_F(BoundaryDialogs, SiegmundAndHaybittleShareBButKeepTheirTexts)
{
    choose(r::method_lan_demets).select(r::use_function_siegmund).type(r::use_function_b, "3");
    layer.press(r::use_function_ok);
    edit_stop_boundaries(design, layer);
    choose(r::method_haybittle).type(r::haybittle_b, "5").press(r::haybittle_ok);
    edit_stop_boundaries(design, layer);
    EXPECT_EQ(design.boundary_b, 5.0f);
    EXPECT_EQ(design.siegmund_b_text.text(), "3");
    EXPECT_EQ(design.haybittle_b_text.text(), "5");
}

TEST_F(BoundaryDialogs, ChangingTheNumberOfAnalysesLeavesConfirmedBoundariesAlone)
{
    interim_confirmed(9);
    choose(r::method_slud_wei).type(r::error_spending_errors, "0.005 0.005 0.005 0.005 0.005 0.005 0.005 0.005 0.01");
    layer.press(r::error_spending_ok);
    edit_stop_boundaries(design, layer);
    ASSERT_EQ(design.boundary_complete, 1);
    const auto sums = design.cumulative_error;

    confirm_interim_dialog("3", "1 2 3");
    EXPECT_EQ(design.num_analyses, 3);
    EXPECT_EQ(design.boundary_complete, 1);
    EXPECT_EQ(design.cumulative_error, sums);
}

TEST_F(BoundaryDialogs, DefaultDesignOpensLanDeMetsWithSiegmundAndB)
{
    load_default_design(design);
    layer.press(r::method_next).press(r::use_function_ok);
    edit_stop_boundaries(design, layer);
    EXPECT_TRUE(last_shown(r::method_dialog).selected(r::method_lan_demets));
    const OpenedDialog use_function = last_shown(r::use_function_dialog);
    EXPECT_TRUE(use_function.selected(r::use_function_siegmund));
    EXPECT_EQ(use_function.text(r::use_function_b), "3");
    EXPECT_EQ(design.boundary_b, 3.0f);
    EXPECT_EQ(design.use_function, 4);
    EXPECT_EQ(design.boundary_complete, 1);
}

TEST_F(BoundaryDialogs, EverySubDialogHasTheSharedHelp)
{
    interim_confirmed(1);
    layer.press(r::method_help_button).press(r::help_ok);
    choose(r::method_slud_wei).press(r::error_spending_help_button).press(r::help_ok).press(standard_cancel_id);
    choose(r::method_lan_demets).press(r::use_function_help_button).press(r::help_ok).press(standard_cancel_id);
    choose(r::method_haybittle).press(r::haybittle_help_button).press(r::help_ok).press(standard_cancel_id);
    choose(r::method_user).press(r::user_help_button).press(r::help_ok).press(standard_cancel_id);
    edit_stop_boundaries(design, layer);
    EXPECT_EQ(shown(r::boundary_help).size(), 5u);
    EXPECT_EQ(layer.steps_left(), 0u);
}

TEST_F(BoundaryDialogs, BoundaryListsNeedOneValuePerAnalysis)
{
    interim_confirmed(3);
    choose(r::method_user).type(r::user_upper_boundary, "2 2").press(r::user_ok);
    layer.answer(MessageAnswer::cancel);
    edit_stop_boundaries(design, layer);
    EXPECT_TRUE(rejected(r::user_upper_boundary, illegal_entries_text));
    EXPECT_EQ(design.futility_flag, 0.0f) << "the choice is stored only after the upper values";
}

} // namespace
} // namespace trialsim
