#include <gtest/gtest.h>

#include "design/default_design.h"
#include "dialog_fixture.h"
#include "dialogs/dialog_resources.h"
#include "dialogs/interim_analysis_dialog.h"

namespace trialsim {
namespace {

namespace r = resource;
using testing_support::elements;
using testing_support::Entries;

const Entries valid_interim{
    {r::interim_num_analyses, "3"},   {r::interim_analysis_times, "1, 2, 3"}, {r::interim_accrual_period, "2"},
    {r::interim_accrual_rate, "150"}, {r::interim_type1_error, "0.025"},      {r::interim_num_sides, "1"},
    {r::interim_seed, "-42"},         {r::interim_num_simulations, "500"},
};

class InterimDialog : public testing_support::DialogFixture {
protected:
    /// Types the valid texts with `changes`, presses OK and expects no rejection.
    void confirm(const Entries& changes = {})
    {
        type_entries(valid_interim, changes);
        layer.press(r::interim_ok);
        edit_interim_analysis(design, layer);
        ASSERT_TRUE(no_message_box());
        ASSERT_EQ(design.interim_complete, 1);
    }
};

TEST_F(InterimDialog, OkStoresEveryFieldAndItsTextAndCompletesTheCategory)
{
    confirm();
    EXPECT_EQ(design.num_analyses, 3);
    EXPECT_EQ(elements(design.analysis_times, 1, 3), (std::vector{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(design.accrual_period, 2.0f);
    EXPECT_EQ(design.accrual_rate, 150.0f);
    EXPECT_EQ(design.type1_error, 0.025f);
    EXPECT_EQ(design.num_sides, 1);
    EXPECT_EQ(design.seed, -42) << "a negative seed is stored unchanged";
    EXPECT_EQ(design.num_simulations, 500);
    EXPECT_EQ(design.analysis_times_text.text(), "1, 2, 3");
    EXPECT_EQ(design.seed_text.text(), "-42");
    EXPECT_EQ(last_shown(r::interim_dialog).exit_value, r::interim_ok);
}

TEST_F(InterimDialog, NonPositiveNumberOfAnalysesBecomesOneAndAsksForOneTime)
{
    for (const char* k : {"0", "-3"}) {
        confirm({{r::interim_num_analyses, k}, {r::interim_analysis_times, "4"}});
        EXPECT_EQ(design.num_analyses, 1) << k;
        EXPECT_EQ(design.analysis_times[1], 4.0f);
        EXPECT_EQ(design.num_analyses_text.text(), k);
    }
    type_entries(valid_interim, {{r::interim_num_analyses, "0"}});
    layer.press(r::interim_ok);
    edit_interim_analysis(design, layer);
    EXPECT_TRUE(rejected(r::interim_analysis_times, illegal_entries_text)) << "three times for k = 1";
}

TEST_F(InterimDialog, LastTimeOfZeroOrLessBecomesTen)
{
    confirm({{r::interim_analysis_times, "1, 2, 0"}});
    EXPECT_EQ(elements(design.analysis_times, 1, 3), (std::vector{1.0f, 2.0f, 10.0f}));
    confirm({{r::interim_analysis_times, "1, 2, -0.5"}});
    EXPECT_EQ(design.analysis_times[3], 10.0f);
    confirm({{r::interim_analysis_times, "2, 2, 3"}});
    EXPECT_EQ(elements(design.analysis_times, 1, 3), (std::vector{2.0f, 2.0f, 3.0f})) << "equal times are allowed";
    confirm({{r::interim_analysis_times, "-1, 0, 3"}});
    EXPECT_EQ(elements(design.analysis_times, 1, 3), (std::vector{-1.0f, 0.0f, 3.0f}));
}

// Values that no run can use: refused at OK with the reason the batch tool
// prints, and nothing of the field stored.
struct InterimRefusal {
    int control_id;
    const char* text;
    const char* reason;
};

class InterimRefusals : public InterimDialog, public testing::WithParamInterface<InterimRefusal> {};

TEST_P(InterimRefusals, RefuseTheFieldAndStoreNothingOfIt)
{
    const InterimRefusal& refusal = GetParam();
    confirm();
    const TrialDesign before = design;
    type_entries(valid_interim, {{refusal.control_id, refusal.text}});
    layer.press(r::interim_ok).answer(MessageAnswer::cancel);
    edit_interim_analysis(design, layer);

    EXPECT_TRUE(refused_for(refusal.control_id, refusal.reason));
    EXPECT_EQ(design.interim_complete, 0);
    EXPECT_EQ(design.analysis_times, before.analysis_times);
    EXPECT_EQ(design.analysis_times_text, before.analysis_times_text);
    EXPECT_EQ(design.type1_error, before.type1_error);
    EXPECT_EQ(design.type1_error_text, before.type1_error_text);
    EXPECT_EQ(design.num_sides, before.num_sides);
    EXPECT_EQ(design.seed, before.seed);
    EXPECT_EQ(design.seed_text, before.seed_text);
}

constexpr const char* unusable_seed =
    "the random number generator cannot start from this seed; every seed from -161803392 to 161803392 works";

INSTANTIATE_TEST_SUITE_P(
    Table, InterimRefusals,
    testing::Values(InterimRefusal{r::interim_analysis_times, "2, 1, 3", "analysis times must not decrease"},
                    InterimRefusal{r::interim_analysis_times, "0, -1, 3", "analysis times must not decrease"},
                    InterimRefusal{r::interim_analysis_times, "1, 2, 1000.1",
                                   "analysis times must be at most 1000 years"},
                    InterimRefusal{r::interim_type1_error, "1", "type I error must be below 1"},
                    InterimRefusal{r::interim_type1_error, "0.99999999", "type I error must be below 1"},
                    InterimRefusal{r::interim_type1_error, "7", "type I error must be below 1"},
                    InterimRefusal{r::interim_num_sides, "3", "number of sides must be 1 or 2"},
                    // Period 2: a rate below 0.5 gives a trial of no subject.
                    InterimRefusal{r::interim_accrual_rate, "0.4",
                                   "the sample size (accrual period times accrual rate) is below 1"},
                    InterimRefusal{r::interim_seed, "1000000000", unusable_seed},
                    InterimRefusal{r::interim_seed, "2147483647", unusable_seed},
                    InterimRefusal{r::interim_seed, "-2147483648", unusable_seed}));

TEST_F(InterimDialog, LatestAnalysisTimeAndSeedsTheGeneratorTakesAreAccepted)
{
    confirm({{r::interim_analysis_times, "1, 2, 1000"}, {r::interim_seed, "-161803392"}});
    EXPECT_EQ(design.analysis_times[3], 1000.0f);
    EXPECT_EQ(design.seed, -161803392);
    confirm({{r::interim_seed, "300000000"}});
    EXPECT_EQ(design.seed, 300000000) << "most larger seeds work too";
}

// One row per normalisation: the field's text, and the value stored.
struct RealRule {
    int control_id;
    const char* text;
    float TrialDesign::*field;
    float stored;
};

class InterimRealRules : public InterimDialog, public testing::WithParamInterface<RealRule> {};

TEST_P(InterimRealRules, StoresTheNormalisedValueAndTheTextAsTyped)
{
    const RealRule& rule = GetParam();
    confirm({{rule.control_id, rule.text}});
    EXPECT_EQ(design.*rule.field, rule.stored);
}

INSTANTIATE_TEST_SUITE_P(Rules, InterimRealRules,
                         testing::Values(RealRule{r::interim_accrual_period, "0", &TrialDesign::accrual_period, 10.0f},
                                         RealRule{r::interim_accrual_period, "0.5", &TrialDesign::accrual_period, 0.5f},
                                         RealRule{r::interim_accrual_rate, "-5", &TrialDesign::accrual_rate, 10.0f},
                                         RealRule{r::interim_type1_error, "0", &TrialDesign::type1_error, 0.05f},
                                         RealRule{r::interim_type1_error, "0.000001", &TrialDesign::type1_error, 0.05f},
                                         RealRule{r::interim_type1_error, "0.0000011", &TrialDesign::type1_error,
                                                  0.0000011f},
                                         RealRule{r::interim_type1_error, "0.5", &TrialDesign::type1_error, 0.5f}));

struct IntegerRule {
    int control_id;
    const char* text;
    int TrialDesign::*field;
    int stored;
};

class InterimIntegerRules : public InterimDialog, public testing::WithParamInterface<IntegerRule> {};

TEST_P(InterimIntegerRules, StoresTheNormalisedValueAndTheTextAsTyped)
{
    const IntegerRule& rule = GetParam();
    confirm({{rule.control_id, rule.text}});
    EXPECT_EQ(design.*rule.field, rule.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, InterimIntegerRules,
    testing::Values(IntegerRule{r::interim_num_sides, "0", &TrialDesign::num_sides, 2},
                    IntegerRule{r::interim_num_sides, "-1", &TrialDesign::num_sides, 2},
                    IntegerRule{r::interim_num_sides, "1", &TrialDesign::num_sides, 1},
                    IntegerRule{r::interim_seed, "0", &TrialDesign::seed, -123457},
                    IntegerRule{r::interim_seed, "5", &TrialDesign::seed, 5},
                    IntegerRule{r::interim_num_simulations, "0", &TrialDesign::num_simulations, 1000},
                    IntegerRule{r::interim_num_simulations, "-10", &TrialDesign::num_simulations, 1000}));

// Only the first number of a count is read: one after it, which used to be
// dropped unread ("7 8" ran as 7, ",5" kept the stored value), is refused.
class InterimSecondNumbers : public InterimDialog, public testing::WithParamInterface<const char*> {};

TEST_P(InterimSecondNumbers, AreRefused)
{
    design.num_simulations = 250;
    type_entries(valid_interim, {{r::interim_num_simulations, GetParam()}});
    layer.press(r::interim_ok);
    edit_interim_analysis(design, layer);
    EXPECT_TRUE(refused_for(r::interim_num_simulations, "give one whole number"));
    EXPECT_EQ(design.num_simulations, 250);
}

INSTANTIATE_TEST_SUITE_P(Table, InterimSecondNumbers, testing::Values("7 8", "7,8", ",5", "  ,5", "1 2 3 4"));

TEST_F(InterimDialog, SeedZeroKeepsItsText)
{
    confirm({{r::interim_seed, "0"}});
    EXPECT_EQ(design.seed, -123457);
    EXPECT_EQ(design.seed_text.text(), "0");
}

TEST_F(InterimDialog, LeadingCommaKeepsTheStoredValueBeforeTheRule)
{
    confirm({{r::interim_num_simulations, "250"}});
    confirm({{r::interim_num_simulations, ","}});
    EXPECT_EQ(design.num_simulations, 250);
    EXPECT_EQ(design.num_simulations_text.text(), ",");

    TrialDesign fresh;
    design = fresh;
    confirm({{r::interim_num_simulations, " ,"}});
    EXPECT_EQ(design.num_simulations, 1000) << "the stored 0 is then normalised";
}

TEST_F(InterimDialog, EmptyLastFieldAndCancelKeepsTheFirstSevenAndLeavesTheFlagClear)
{
    design.num_simulations = 77;
    design.num_simulations_text.assign("77");
    type_entries(valid_interim, {{r::interim_num_simulations, "   "}});
    layer.press(r::interim_ok).answer(MessageAnswer::cancel);
    edit_interim_analysis(design, layer);

    EXPECT_TRUE(rejected(r::interim_num_simulations, incomplete_entries_text));
    EXPECT_EQ(design.interim_complete, 0);
    EXPECT_EQ(design.num_analyses, 3);
    EXPECT_EQ(design.seed, -42);
    EXPECT_EQ(design.seed_text.text(), "-42");
    EXPECT_EQ(design.num_simulations, 77);
    EXPECT_EQ(design.num_simulations_text.text(), "77");
    EXPECT_EQ(last_shown(r::interim_dialog).exit_value, standard_cancel_id);
}

TEST_F(InterimDialog, FailedOkClearsAFlagSetEarlier)
{
    confirm();
    type_entries(valid_interim, {{r::interim_type1_error, "5%"}});
    layer.press(r::interim_ok).answer(MessageAnswer::cancel);
    edit_interim_analysis(design, layer);
    EXPECT_TRUE(rejected(r::interim_type1_error, illegal_entries_text));
    EXPECT_EQ(design.interim_complete, 0);
}

TEST_F(InterimDialog, RetryKeepsTheDialogOpenWithWhatWasTyped)
{
    type_entries(valid_interim, {{r::interim_analysis_times, "1, 2"}});
    layer.press(r::interim_ok).answer(MessageAnswer::retry);
    layer.type(r::interim_analysis_times, "1, 2, 4").press(r::interim_ok);
    edit_interim_analysis(design, layer);

    EXPECT_TRUE(rejected(r::interim_analysis_times, illegal_entries_text));
    EXPECT_EQ(shown(r::interim_dialog).size(), 1u) << "one opening throughout";
    EXPECT_EQ(design.interim_complete, 1);
    EXPECT_EQ(design.analysis_times[3], 4.0f);
    EXPECT_EQ(design.num_simulations, 500) << "the other texts were kept as typed";
}

TEST_F(InterimDialog, FieldsAcceptedBeforeARejectionShowTheirNewTextsNextTime)
{
    type_entries(valid_interim, {{r::interim_accrual_rate, "1.2.3"}});
    layer.press(r::interim_ok).answer(MessageAnswer::cancel);
    edit_interim_analysis(design, layer);
    EXPECT_TRUE(rejected(r::interim_accrual_rate, illegal_entries_text)) << "passes the check, but is no number";

    edit_interim_analysis(design, layer);
    const OpenedDialog reopened = last_shown(r::interim_dialog);
    EXPECT_EQ(reopened.text(r::interim_accrual_period), "2");
    EXPECT_EQ(reopened.text(r::interim_accrual_rate), "");
}

TEST_F(InterimDialog, CancelAndCloseBoxChangeNothing)
{
    confirm();
    const TrialDesign before = design;
    for (bool close_box : {false, true}) {
        type_entries(valid_interim, {{r::interim_num_analyses, "5"}, {r::interim_seed, "x"}});
        close_box ? layer.close_box() : layer.press(standard_cancel_id);
        edit_interim_analysis(design, layer);
        EXPECT_EQ(design.num_analyses, before.num_analyses);
        EXPECT_EQ(design.num_analyses_text, before.num_analyses_text);
        EXPECT_EQ(design.interim_complete, 1);
        EXPECT_TRUE(no_message_box());
    }
}

TEST_F(InterimDialog, MoreThanTwelveAnalysesAreRefusedAndNotStored)
{
    confirm();
    type_entries(valid_interim,
                 {{r::interim_num_analyses, "13"}, {r::interim_analysis_times, "1 2 3 4 5 6 7 8 9 10 11 12 13"}});
    layer.press(r::interim_ok).answer(MessageAnswer::cancel);
    edit_interim_analysis(design, layer);
    EXPECT_TRUE(rejected(r::interim_num_analyses, illegal_entries_text));
    EXPECT_EQ(design.num_analyses, 3);
    EXPECT_EQ(design.num_analyses_text.text(), "3");
    EXPECT_EQ(design.interim_complete, 0);
}

TEST_F(InterimDialog, TwelveAnalysesFillTheArrays)
{
    confirm({{r::interim_num_analyses, "12"}, {r::interim_analysis_times, "1 2 3 4 5 6 7 8 9 9.5 9.75 0"}});
    EXPECT_EQ(design.num_analyses, 12);
    EXPECT_EQ(design.analysis_times[11], 9.75f);
    EXPECT_EQ(design.analysis_times[12], 10.0f);
}

TEST_F(InterimDialog, WholeNumbersBeyondThirtyTwoBitsAreRefused)
{
    type_entries(valid_interim, {{r::interim_seed, "4294967296"}});
    layer.press(r::interim_ok).answer(MessageAnswer::cancel);
    edit_interim_analysis(design, layer);
    EXPECT_TRUE(rejected(r::interim_seed, illegal_entries_text));
    EXPECT_EQ(design.seed, 0);
}

TEST_F(InterimDialog, DecimalPointInACountIsRefused)
{
    type_entries(valid_interim, {{r::interim_num_analyses, "3.0"}});
    layer.press(r::interim_ok);
    edit_interim_analysis(design, layer);
    EXPECT_TRUE(rejected(r::interim_num_analyses, illegal_entries_text));
}

// A field is read whole when it fits its entry text, leading blanks kept;
// a longer entry is refused with its length, never read in part or stored cut.
TEST_F(InterimDialog, StoredTextKeepsLeadingBlanks)
{
    confirm({{r::interim_accrual_period, "  1.00000001"}, {r::interim_seed, " 7"}});
    EXPECT_EQ(design.accrual_period, 1.0f);
    EXPECT_EQ(design.accrual_period_text.padded(), "  1.00000001");
    EXPECT_EQ(design.seed_text.text(), " 7");

    edit_interim_analysis(design, layer);
    EXPECT_EQ(last_shown(r::interim_dialog).text(r::interim_seed), " 7");
}

struct LongEntryCase {
    const char* name;
    int control_id;
    std::string text;
    const char* reason;
};

class LongEntries : public InterimDialog, public ::testing::WithParamInterface<LongEntryCase> {};

TEST_P(LongEntries, AreRefusedWithTheirLength)
{
    type_entries(valid_interim, {{GetParam().control_id, GetParam().text}});
    layer.press(r::interim_ok);
    edit_interim_analysis(design, layer);
    EXPECT_TRUE(refused_for(GetParam().control_id, GetParam().reason));
    EXPECT_EQ(design.interim_complete, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, LongEntries,
                         ::testing::Values(LongEntryCase{"AccrualPeriodOfFourteen", r::interim_accrual_period,
                                                         "  1.0000000001",
                                                         "only the first 12 characters are read; this entry has 14"},
                                           LongEntryCase{"ListOfTwoHundredFortyOne", r::interim_analysis_times,
                                                         std::string(238, ' ') + "1 2",
                                                         "only the first 240 characters are read; this entry has 241"}),
                         [](const auto& test) { return test.param.name; });

TEST_F(InterimDialog, ListLongerThanSixtyCharactersIsReadWhole)
{
    const std::string times = "1.125, 2.125, 3.125, 4.125, 5.125, 6.125, 7.125, 8.125, 9.125, 10.125, 11.125, 12.125";
    ASSERT_GT(times.size(), 60u);
    confirm({{r::interim_num_analyses, "12"}, {r::interim_analysis_times, times}});
    EXPECT_EQ(design.analysis_times[12], 12.125f);
    EXPECT_EQ(design.analysis_times_text.text(), times);
    edit_interim_analysis(design, layer);
    EXPECT_EQ(last_shown(r::interim_dialog).text(r::interim_analysis_times), times) << "the edit shows it whole";
}

TEST_F(InterimDialog, HelpShowsItsDialogAboveTheOpenOne)
{
    type_entries(valid_interim);
    layer.press(r::interim_help_button).press(r::help_ok).press(r::interim_ok);
    edit_interim_analysis(design, layer);
    ASSERT_EQ(layer.opened_dialogs().size(), 2u);
    EXPECT_EQ(layer.opened_dialogs()[1].template_id, r::interim_help);
    EXPECT_EQ(layer.opened_dialogs()[1].exit_value, r::help_ok);
    EXPECT_EQ(design.interim_complete, 1) << "the texts typed before Help were kept";
}

TEST_F(InterimDialog, OpensWithTheDefaultTextsAfterTheDefaultDesign)
{
    load_default_design(design);
    edit_interim_analysis(design, layer);
    const OpenedDialog opened = last_shown(r::interim_dialog);
    EXPECT_EQ(opened.text(r::interim_num_analyses), "9");
    EXPECT_EQ(opened.text(r::interim_analysis_times), "1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5");
    EXPECT_EQ(opened.text(r::interim_seed), "666");
    EXPECT_EQ(design.interim_complete, 0) << "closed by the script running out";
}

} // namespace
} // namespace trialsim
