/*
 * Checks how edit_survival_functions reads the survival dialog. Each test scripts the layer before
 * the call (an optional click on a way, typed entries, OK, and cancel for any message box) and
 * then inspects what the design holds. The fields are read in order: the baseline entries, the
 * alternative intervals and cutpoints, and then the way with its own field, probabilities (1) or
 * hazard ratios (2). A field that passes is stored at once, so a later rejection leaves the
 * earlier fields changed and survival_complete at 0. A refused field keeps its stored array and
 * text.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialogs/survival_functions_dialog.h"
#include "dialogs/dialog_resources.h"

namespace trialsim {
namespace {

namespace r = resource;
using testing_support::elements;
using testing_support::Entries;

// These are the texts every test types unless it overrides a control. There are two baseline and
// three alternative intervals, each curve with as many cutpoints and probabilities as intervals,
// and each ending in a probability of 0 that the dialog raises to the floor.
const Entries default_curves{
    {r::survival_baseline_intervals, "2"},     {r::survival_baseline_cutpoints, "5, 8"},
    {r::survival_baseline_survival, "0.5, 0"}, {r::survival_alt_intervals, "3"},
    {r::survival_alt_cutpoints, "1, 3, 8"},    {r::survival_alt_survival, "0.9, 0.7, 0"},
};

class SurvivalDialog : public testing_support::DialogFixture {
protected:
    /// Types the curves with `changes`, optionally clicks a way, presses OK.
    void press_ok(const Entries& changes = {}, int way_button = 0)
    {
        // A click here makes the dialog read that way's field; 0 leaves the stored way selected.
        if (way_button != 0) layer.select(way_button);
        type_entries(default_curves, changes);
        // Any message box raised by OK is answered with cancel, and the refusal tests rely on the
        // refused field then staying unstored.
        layer.press(r::survival_ok).answer(MessageAnswer::cancel);
        edit_survival_functions(design, layer);
    }
};

TEST_F(SurvivalDialog, DefaultTextsGiveTheBaselineAndAlternativeCurves)
{
    press_ok();
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(design.survival_complete, 1);
    EXPECT_EQ(design.baseline_intervals, 2);
    // Baseline cutpoints gain a 0 at index 0 ahead of the typed 5 and 8.
    EXPECT_EQ(elements(design.baseline_cutpoints, 0, 3), (std::vector{0.0f, 5.0f, 8.0f}));
    // Index 0 holds survival 1, and the typed last 0 is raised to the floor 0.00001.
    EXPECT_EQ(elements(design.baseline_survival, 0, 3), (std::vector{1.0f, 0.5f, 1.0e-5f}));
    EXPECT_EQ(design.alt_intervals, 3);
    // Compared from index 1, because the dialog writes no anchor at index 0 of the alternative
    // cutpoints.
    EXPECT_EQ(elements(design.alt_cutpoints, 1, 3), (std::vector{1.0f, 3.0f, 8.0f}));
    EXPECT_EQ(elements(design.alt_survival, 0, 4), (std::vector{1.0f, 0.9f, 0.7f, 1.0e-5f}));
    // With no way clicked, the probabilities way is stored, as 1 in both fields.
    EXPECT_EQ(design.alt_method, 1.0f);
    EXPECT_EQ(design.alt_method_choice, 1);
}

TEST_F(SurvivalDialog, LastBaselineCutpointZeroSpreadsOverTenYears)
{
    // A last cutpoint of exactly 0 replaces all the typed cutpoints with even steps up to 10. Four
    // intervals give steps of 10/4 = 2.5, so the typed 1, 2 and 3 are discarded.
    press_ok({{r::survival_baseline_intervals, "4"},
              {r::survival_baseline_cutpoints, "1, 2, 3, 0"},
              {r::survival_baseline_survival, "0.9 0.8 0.7 0.6"}});
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(elements(design.baseline_cutpoints, 0, 5), (std::vector{0.0f, 2.5f, 5.0f, 7.5f, 10.0f}));
}

TEST_F(SurvivalDialog, LastAlternativeCutpointZeroSpreadsOverTenYearsWithoutAnAnchor)
{
    // A sentinel at index 0 shows that spreading writes only indices 1 to 3 of the alternative
    // cutpoints.
    design.alt_cutpoints[0] = 42.0f;
    press_ok({{r::survival_alt_cutpoints, "1, 2, 0"}});
    ASSERT_TRUE(no_message_box());
    // Single-precision quotients 10/3 and 20/3, each correctly rounded.
    EXPECT_EQ(elements(design.alt_cutpoints, 0, 4), (std::vector{42.0f, 3.3333333f, 6.6666665f, 10.0f}));
}

TEST_F(SurvivalDialog, CutpointExactlyAtTheThresholdStays)
{
    // A last cutpoint of 0.000001 is not taken as a 0 to spread, and both small values are stored
    // unchanged.
    press_ok({{r::survival_baseline_cutpoints, "0.0000005, 0.000001"}});
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(elements(design.baseline_cutpoints, 1, 2), (std::vector{5.0e-7f, 1.0e-6f}));
}

// One row of the floor table: the typed alternative probabilities, and the anchor plus three
// values expected in the design.
struct LastProbability {
    const char* text;
    std::vector<float> stored; // elements 0..3
};

class SurvivalLastProbability : public SurvivalDialog, public testing::WithParamInterface<LastProbability> {};

TEST_P(SurvivalLastProbability, OnlyALastValueBelowTheFloorIsRaised)
{
    press_ok({{r::survival_alt_survival, GetParam().text}});
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(elements(design.alt_survival, 0, 4), GetParam().stored);
}

// A last value equal to 0.00001 stays, and 0.000001 is raised to it. A middle 0.00001 stays while
// the last 0 is raised to equal it, so ties are allowed. A last 0.5 is kept.
INSTANTIATE_TEST_SUITE_P(Floor, SurvivalLastProbability,
                         testing::Values(LastProbability{"0.9 0.5 0.00001", {1.0f, 0.9f, 0.5f, 1.0e-5f}},
                                         LastProbability{"0.9 0.5 0.000001", {1.0f, 0.9f, 0.5f, 1.0e-5f}},
                                         LastProbability{"0.9 0.00001 0", {1.0f, 0.9f, 1.0e-5f, 1.0e-5f}},
                                         LastProbability{"1 1 0.5", {1.0f, 1.0f, 1.0f, 0.5f}}));

// Curves that are no survival curves: refused at OK, the field's array kept.
struct CurveRefusal {
    int control_id;
    // Points at the design array that must stay untouched, so one test body serves the cutpoints
    // and probabilities of both curves.
    IntervalArray TrialDesign::*array;
    const char* text;
    const char* reason;
};

class SurvivalRefusals : public SurvivalDialog, public testing::WithParamInterface<CurveRefusal> {};

TEST_P(SurvivalRefusals, RefuseTheFieldAndKeepItsStoredValues)
{
    const CurveRefusal& refusal = GetParam();
    (design.*refusal.array).fill(7.0f);
    press_ok({{refusal.control_id, refusal.text}});
    EXPECT_TRUE(refused_for(refusal.control_id, refusal.reason));
    EXPECT_EQ(design.survival_complete, 0);
    IntervalArray sevens;
    sevens.fill(7.0f);
    EXPECT_EQ(design.*refusal.array, sevens);
}

using D = TrialDesign;

// The rows cover several cases. Some curves rise, including one made to rise by raising a last 0
// after a middle 0. Some values lie outside 0 to 1, and these are refused before any raising.
// Negative last cutpoints are not spread like a 0. Other cutpoints fall, repeat, or start at or
// below 0.
INSTANTIATE_TEST_SUITE_P(
    Table, SurvivalRefusals,
    testing::Values(
        CurveRefusal{r::survival_alt_survival, &D::alt_survival, "0.1, 0.5, 0.9", "survival must not increase"},
        CurveRefusal{r::survival_alt_survival, &D::alt_survival, "0.9 0 0.2", "survival must not increase"},
        CurveRefusal{r::survival_alt_survival, &D::alt_survival, "0.9 0 0",
                     "survival must not increase (a last value below 0.00001 counts as 0.00001)"},
        CurveRefusal{r::survival_alt_survival, &D::alt_survival, "0.9, -0.2, 0", "survival must lie between 0 and 1"},
        CurveRefusal{r::survival_alt_survival, &D::alt_survival, "1.5 2 3", "survival must lie between 0 and 1"},
        CurveRefusal{r::survival_baseline_survival, &D::baseline_survival, "-0.5, 0",
                     "survival must lie between 0 and 1"},
        // A negative last value used to be raised to 0.00001 like a 0.
        CurveRefusal{r::survival_alt_survival, &D::alt_survival, "0.9 0.5 -1", "survival must lie between 0 and 1"},
        CurveRefusal{r::survival_baseline_survival, &D::baseline_survival, "0.5, -0.000001",
                     "survival must lie between 0 and 1"},
        // A negative last cutpoint used to spread the cutpoints like a 0.
        CurveRefusal{r::survival_baseline_cutpoints, &D::baseline_cutpoints, "5, -8", "cutpoints must increase from 0"},
        CurveRefusal{r::survival_alt_cutpoints, &D::alt_cutpoints, "1, 3, -0.0000001",
                     "cutpoints must increase from 0"},
        CurveRefusal{r::survival_baseline_survival, &D::baseline_survival, "0.5, 0.6", "survival must not increase"},
        CurveRefusal{r::survival_baseline_cutpoints, &D::baseline_cutpoints, "8, 5", "cutpoints must increase from 0"},
        CurveRefusal{r::survival_baseline_cutpoints, &D::baseline_cutpoints, "5, 5", "cutpoints must increase from 0"},
        CurveRefusal{r::survival_alt_cutpoints, &D::alt_cutpoints, "0, 3, 8", "cutpoints must increase from 0"},
        CurveRefusal{r::survival_alt_cutpoints, &D::alt_cutpoints, "-1, 3, 8", "cutpoints must increase from 0"}));

TEST_F(SurvivalDialog, RefusedBaselineCutpointsKeepTheStoredArray)
{
    press_ok();
    ASSERT_TRUE(no_message_box());
    // The first OK's script is cleared before the second one is set up.
    layer.reset();
    press_ok({{r::survival_baseline_cutpoints, "8, 5"}});
    EXPECT_TRUE(refused_for(r::survival_baseline_cutpoints, "cutpoints must increase from 0"));
    EXPECT_EQ(elements(design.baseline_cutpoints, 0, 3), (std::vector{0.0f, 5.0f, 8.0f}));
    // The refused text is not stored either, so the text from the first OK stays.
    EXPECT_EQ(design.baseline_cutpoints_text.text(), "5, 8");
}

TEST_F(SurvivalDialog, HazardRatiosAreStoredAsTyped)
{
    design.alt_survival_text.assign("kept");
    // The ratio 0.000001 lies exactly on the floor and is accepted, and the ratios are stored from
    // index 1.
    press_ok({{r::survival_hazard_ratios, "0.5, 0.000001, 2"}}, r::survival_by_hazard_ratios);
    ASSERT_TRUE(no_message_box());
    EXPECT_EQ(elements(design.hazard_ratios, 1, 3), (std::vector{0.5f, 1.0e-6f, 2.0f}));
    EXPECT_EQ(design.alt_method, 2.0f);
    // Way 2 is stored as 2 in both fields.
    EXPECT_EQ(design.alt_method_choice, 2);
    EXPECT_EQ(design.alt_survival_text.text(), "kept") << "the other way is not read";
}

// A ratio below 0.000001 used to run as 1, so that the "power" reported was
// the type I error: it is refused with its reason.
class HazardRatioRefusals : public SurvivalDialog, public testing::WithParamInterface<const char*> {};

TEST_P(HazardRatioRefusals, NameTheFloor)
{
    // Element 2 would hold the second ratio if the list were stored. It staying 7 shows that the
    // whole list is kept back, whichever value offends.
    design.hazard_ratios.fill(7.0f);
    press_ok({{r::survival_hazard_ratios, GetParam()}}, r::survival_by_hazard_ratios);
    EXPECT_TRUE(refused_for(r::survival_hazard_ratios, "hazard ratios must be at least 0.000001"));
    EXPECT_EQ(design.survival_complete, 0);
    EXPECT_EQ(design.hazard_ratios[2], 7.0f) << "nothing stored";
}

// The rows are a zero, a negative, a value just under 0.000001, and a negative first ratio.
INSTANTIATE_TEST_SUITE_P(Table, HazardRatioRefusals,
                         testing::Values("1, 0, 1", "1, -0.6, 1", "0.5, 0.0000009, 2", "-1, 1, 1"));

TEST_F(SurvivalDialog, EmptyHazardRatiosAfterTheWayIsStored)
{
    // The blank ratio field is reached only after the way is clicked, and the new baseline
    // cutpoints show that earlier fields were stored.
    press_ok({{r::survival_baseline_cutpoints, "4, 9"}, {r::survival_hazard_ratios, ""}}, r::survival_by_hazard_ratios);
    EXPECT_TRUE(rejected(r::survival_hazard_ratios, incomplete_entries_text));
    // The way is stored before its field is read, so it stays changed although the ratio field is
    // rejected.
    EXPECT_EQ(design.alt_method_choice, 2);
    EXPECT_EQ(design.alt_method, 2.0f);
    EXPECT_EQ(design.baseline_cutpoints[2], 9.0f);
    EXPECT_EQ(design.alt_cutpoints[3], 8.0f);
    EXPECT_EQ(design.survival_complete, 0);
}

TEST_F(SurvivalDialog, RejectedCutpointsLeaveTheStoredWayAsItWas)
{
    design.survival_complete = 1;
    // Two alternative cutpoints for three intervals are rejected before the way is read.
    press_ok({{r::survival_baseline_cutpoints, "4, 9"}, {r::survival_alt_cutpoints, "1 2"}},
             r::survival_by_hazard_ratios);
    EXPECT_TRUE(rejected(r::survival_alt_cutpoints, illegal_entries_text));
    // Way and method keep their values from before OK, because reading stopped at the cutpoints.
    EXPECT_EQ(design.alt_method_choice, 1);
    EXPECT_EQ(design.alt_method, 0.0f);
    EXPECT_EQ(design.baseline_cutpoints[2], 9.0f) << "fields before the failing one keep their new values";
    // A flag of 1 set before OK is cleared by the failed OK.
    EXPECT_EQ(design.survival_complete, 0);
}

TEST_F(SurvivalDialog, ZeroIntervalsBecomeOneAndTheCutpointsNeedOneValue)
{
    // 0 intervals are stored as 1, which leaves the default two cutpoints one too many.
    press_ok({{r::survival_baseline_intervals, "0"}});
    EXPECT_TRUE(rejected(r::survival_baseline_cutpoints, illegal_entries_text));
    EXPECT_EQ(design.baseline_intervals, 1);
}

TEST_F(SurvivalDialog, MoreThanTwentyIntervalsAreRefused)
{
    press_ok({{r::survival_alt_intervals, "21"}});
    EXPECT_TRUE(rejected(r::survival_alt_intervals, illegal_entries_text));
    // 21 is over the limit of twenty, and the rejected count is not stored, so it stays 0.
    EXPECT_EQ(design.alt_intervals, 0);
}

TEST_F(SurvivalDialog, OpensTheFieldOfTheStoredWayOnly)
{
    design.alt_survival_text.assign("0.9 0.5");
    design.hazard_ratios_text.assign("1 2");
    design.baseline_intervals_text.assign("2");
    // The dialog is opened once with each stored way, and only the opened texts and buttons are
    // checked.
    for (int way : {1, 2}) {
        design.alt_method_choice = way;
        edit_survival_functions(design, layer);
        const OpenedDialog opened = last_shown(r::survival_dialog);
        EXPECT_EQ(opened.text(r::survival_baseline_intervals), "2");
        // The unused way's field opens empty although its stored text is not, and the matching
        // radio button is selected.
        EXPECT_EQ(opened.text(r::survival_alt_survival), way == 1 ? "0.9 0.5" : "");
        EXPECT_EQ(opened.text(r::survival_hazard_ratios), way == 2 ? "1 2" : "");
        EXPECT_EQ(opened.selected(r::survival_by_probabilities), way == 1);
        EXPECT_EQ(opened.selected(r::survival_by_hazard_ratios), way == 2);
    }
}

TEST_F(SurvivalDialog, CancelAfterClickingAWayKeepsTheStoredWay)
{
    // Clicking way 2 and then cancelling must not store the click, so the stored way 1 stays.
    layer.select(r::survival_by_hazard_ratios).press(standard_cancel_id);
    edit_survival_functions(design, layer);
    EXPECT_EQ(design.alt_method_choice, 1);
}

} // namespace
} // namespace trialsim
