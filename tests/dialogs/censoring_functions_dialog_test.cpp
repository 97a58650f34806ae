/*
 * Drives the censoring functions dialog through DialogFixture. press_ok types the default entries
 * with any changes, queues OK and runs edit_censoring_functions on the shared design. Accepted
 * curves gain an anchor at index 0, cutpoint 0 and survival 1, and a last survival of 0 is stored
 * as 0.00001 while its text keeps the 0. A refused or empty entry leaves censoring_complete at 0
 * and does not write that field's array.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialogs/censoring_functions_dialog.h"
#include "dialogs/dialog_resources.h"

namespace trialsim {
namespace {

namespace r = resource;
using testing_support::elements;
using testing_support::Entries;

// Two intervals per arm, each ending in a survival of 0, are typed unless a test replaces an
// entry.
const Entries default_censoring{
    {r::censoring_control_intervals, "2"},       {r::censoring_control_cutpoints, "5, 8"},
    {r::censoring_control_survival, "0.933, 0"}, {r::censoring_treat_intervals, "2"},
    {r::censoring_treat_cutpoints, "5, 8"},      {r::censoring_treat_survival, "0.937, 0"},
};

class CensoringDialog : public testing_support::DialogFixture {
protected:
    void press_ok(const Entries& changes = {})
    {
        type_entries(default_censoring, changes);
        // The OK press is queued with a cancel answer ready before the dialog runs, so a message
        // box shown for a refusal does not block the test.
        layer.press(r::censoring_ok).answer(MessageAnswer::cancel);
        edit_censoring_functions(design, layer);
    }
};

TEST_F(CensoringDialog, DefaultTextsGiveCurvesWithAnchorsAndAPositiveLastProbability)
{
    press_ok();
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.censoring_complete, 1);
    EXPECT_EQ(elements(design.cens_control_cutpoints, 0, 3), (std::vector{0.0f, 5.0f, 8.0f}));
    // A typed last survival of 0 becomes 1e-5 in the stored array.
    EXPECT_EQ(elements(design.cens_control_survival, 0, 3), (std::vector{1.0f, 0.933f, 1.0e-5f}));
    EXPECT_EQ(elements(design.cens_treat_survival, 0, 3), (std::vector{1.0f, 0.937f, 1.0e-5f}));
    EXPECT_EQ(design.cens_control_survival_text.text(), "0.933, 0") << "the text keeps the 0";
}

TEST_F(CensoringDialog, NoLossToFollowUpIsStoredUnchanged)
{
    press_ok({{r::censoring_control_intervals, "1"},
              {r::censoring_control_cutpoints, "6"},
              {r::censoring_control_survival, "1"}});
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(elements(design.cens_control_cutpoints, 0, 2), (std::vector{0.0f, 6.0f}));
    // A survival of 1 is no 0, so it is stored as typed, giving a flat curve.
    EXPECT_EQ(elements(design.cens_control_survival, 0, 2), (std::vector{1.0f, 1.0f}));
}

TEST_F(CensoringDialog, LastCutpointZeroSpreadsOverTwentyYears)
{
    press_ok({{r::censoring_treat_cutpoints, "3, 0"}});
    ASSERT_TRUE(no_message_box());
    // A last cutpoint of 0 spreads the two intervals evenly to 20 years, which gives 10 and 20 and
    // drops the typed 3.
    EXPECT_EQ(elements(design.cens_treat_cutpoints, 0, 3), (std::vector{0.0f, 10.0f, 20.0f}));
}

TEST_F(CensoringDialog, EmptyTreatmentProbabilitiesLeaveTheEarlierFiveStored)
{
    // The control fields and treatment intervals and cutpoints are stored before the empty
    // treatment survival stops OK. That survival keeps its blank 0 at index 1.
    press_ok({{r::censoring_control_cutpoints, "4, 9"},
              {r::censoring_treat_cutpoints, "6, 7"},
              {r::censoring_treat_survival, ""}});
    EXPECT_TRUE(rejected(r::censoring_treat_survival, incomplete_entries_text));
    EXPECT_EQ(design.censoring_complete, 0);
    EXPECT_EQ(design.cens_control_cutpoints[2], 9.0f);
    EXPECT_EQ(design.cens_control_survival[1], 0.933f);
    EXPECT_EQ(design.cens_treat_intervals, 2);
    EXPECT_EQ(elements(design.cens_treat_cutpoints, 0, 3), (std::vector{0.0f, 6.0f, 7.0f}));
    EXPECT_EQ(design.cens_treat_survival[1], 0.0f);
}

// Censoring curves are survival curves of the time to censoring.
struct CensoringRefusal {
    int control_id;
    IntervalArray TrialDesign::*array;
    const char* text;
    const char* reason;
};

class CensoringRefusals : public CensoringDialog, public testing::WithParamInterface<CensoringRefusal> {};

TEST_P(CensoringRefusals, RefuseTheFieldAndKeepItsStoredValues)
{
    const CensoringRefusal& refusal = GetParam();
    (design.*refusal.array).fill(7.0f);
    press_ok({{refusal.control_id, refusal.text}});
    EXPECT_TRUE(refused_for(refusal.control_id, refusal.reason));
    EXPECT_EQ(design.censoring_complete, 0);
    IntervalArray sevens;
    sevens.fill(7.0f);
    // The whole array is compared, not just the elements the text would have filled.
    EXPECT_EQ(design.*refusal.array, sevens);
}

using D = TrialDesign;

INSTANTIATE_TEST_SUITE_P(Table, CensoringRefusals,
                         testing::Values(CensoringRefusal{r::censoring_control_survival, &D::cens_control_survival,
                                                          "1.2, 0", "survival must lie between 0 and 1"},
                                         CensoringRefusal{r::censoring_treat_survival, &D::cens_treat_survival,
                                                          "0.5, 0.9", "survival must not increase"},
                                         CensoringRefusal{r::censoring_treat_cutpoints, &D::cens_treat_cutpoints,
                                                          "8, 5", "cutpoints must increase from 0"}));

TEST_F(CensoringDialog, MoreThanTwentyIntervalsAreRefused)
{
    press_ok({{r::censoring_control_intervals, "21"}});
    // 21 intervals exceed the limit of 20. The text is illegal, and the stored count stays at its
    // initial 0.
    EXPECT_TRUE(rejected(r::censoring_control_intervals, illegal_entries_text));
    EXPECT_EQ(design.cens_control_intervals, 0);
}

} // namespace
} // namespace trialsim
