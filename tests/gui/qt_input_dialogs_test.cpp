// Every input dialog on Qt, opened through its edit operation as the command
// loop opens it, typed into and confirmed by the script, with TrialDesign
// checked afterwards. Each case runs twice: called from a second thread (the
// program thread of the desktop program) and on the GUI thread itself.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "design/default_design.h"
#include "design/trial_design.h"
#include "dialog_driver.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/dialog_resources.h"
#include "platform/headless/headless_dialog_layer.h"
#include "platform/qt/qt_dialog_layer.h"

namespace trialsim {
namespace {

namespace r = resource;
using gui_testing::illegal_entries;

// "Entries are NOT valid." and, on its second line, the field that was refused
// (its label in the dialog) and why.
gui_testing::ExpectedBox refused_field(std::string detail)
{
    // Copies the standard illegal-entries box and replaces only its detail line. Example:
    // refused_field("1 or 2 Side Test") is the box expected after a bad side count.
    gui_testing::ExpectedBox box = illegal_entries();
    box.detail = std::move(detail);
    return box;
}
using gui_testing::incomplete_entries;
using gui_testing::UserScript;
using testing_support::elements;

using EditOperation = void (*)(TrialDesign&, DialogLayer&);

// One scripted run of an input dialog. prepare fills a fresh design, edit is the operation under
// test, script drives the dialogs it opens, and check inspects the design once the edit has
// returned.
struct DialogCase {
    const char* name;
    EditOperation edit;
    void (*prepare)(TrialDesign& design);
    UserScript script;
    void (*check)(const TrialDesign& design);
};

// Makes gtest print the case name instead of the struct's raw bytes.
void PrintTo(const DialogCase& tested, std::ostream* out) { *out << tested.name; }

// Each run gets its own design and dialog layer, so the two threading variants of one case never
// share state.
void run_case(const DialogCase& tested, bool from_program_thread)
{
    TrialDesign design;
    tested.prepare(design);
    qt::QtDialogLayer layer;
    // Captures by reference: the edit writes into `design`, which check reads after the helper
    // returns.
    const auto operation = [&] { tested.edit(design, layer); };
    if (from_program_thread)
        gui_testing::run_from_program_thread(operation, tested.script);
    else
        gui_testing::run_on_gui_thread(operation, tested.script);
    // Runs only after the helper has returned, so the edit has finished writing the design.
    tested.check(design);
}

// Each case table below is instantiated into both tests, once per threading mode.
class QtInputDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(QtInputDialog, FromTheProgramThread) { run_case(GetParam(), true); }

TEST_P(QtInputDialog, OnTheGuiThread) { run_case(GetParam(), false); }

// Case names are CamelCase identifiers, which gtest accepts as test-name suffixes.
std::string case_name(const ::testing::TestParamInfo<DialogCase>& param_info) { return param_info.param.name; }

/// The sample design with three analyses and the interim analysis category
/// confirmed (through the headless layer): type I error 0.05, two-sided.
void three_analyses(TrialDesign& design)
{
    // The default design fills the texts; the three assignments then override the analysis count
    // and times before the category is read.
    load_default_design(design);
    design.num_analyses_text.assign("3");
    design.analysis_times_text.assign("1, 2, 3");
    // The OK press is set up before the edit runs, so the headless interim dialog is answered with
    // OK and its fields are stored without any Qt window.
    HeadlessDialogLayer headless;
    headless.press(r::interim_ok);
    edit_interim_analysis(design, headless);
}

// The box text must match exactly, including its trailing space. Its title is "Incomplete
// Entries", with no icon and a single OK button.
const gui_testing::ExpectedBox interim_first{
    "Please input the number of interim analysis first in the \"Interim Analysis Info.\" category ",
    "Incomplete Entries", MessageIcon::none, MessageButtons::ok};

// Interim analysis dialog (252).

const DialogCase interim_cases[] = {
    {"AcceptsTheDefaultTexts", edit_interim_analysis, load_default_design,
     UserScript()
         .in(r::interim_dialog)
         .expect_text(r::interim_num_analyses, "9")
         .expect_text(r::interim_analysis_times, "1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5")
         .expect_text(r::interim_accrual_period, "3")
         .expect_text(r::interim_accrual_rate, "300")
         .expect_text(r::interim_type1_error, "0.05")
         .expect_text(r::interim_num_sides, "2")
         .expect_text(r::interim_seed, "666")
         .expect_text(r::interim_num_simulations, "100")
         .click(r::interim_ok),
     [](const TrialDesign& d) {
         // elements(array, first, count) reads count values starting at index first. Here (1, 9)
         // reads the nine one-based analysis times.
         EXPECT_EQ(d.interim_complete, 1);
         EXPECT_EQ(d.num_analyses, 9);
         EXPECT_EQ(elements(d.analysis_times, 1, 9),
                   (std::vector{1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f}));
         EXPECT_EQ(d.accrual_period, 3.0f);
         EXPECT_EQ(d.accrual_rate, 300.0f);
         EXPECT_EQ(d.type1_error, 0.05f);
         EXPECT_EQ(d.num_sides, 2);
         EXPECT_EQ(d.seed, 666);
         EXPECT_EQ(d.num_simulations, 100);
     }},
    {"NormalisesWhatItStores", edit_interim_analysis, load_default_design,
     UserScript()
         .in(r::interim_dialog)
         .type(r::interim_num_analyses, "0")
         .type(r::interim_analysis_times, "4")
         .type(r::interim_accrual_period, "0")
         .type(r::interim_accrual_rate, "-5")
         .type(r::interim_type1_error, "0")
         .type(r::interim_num_sides, "0")
         .type(r::interim_seed, "0")
         .type(r::interim_num_simulations, "0")
         .click(r::interim_ok),
     [](const TrialDesign& d) {
         EXPECT_EQ(d.interim_complete, 1);
         EXPECT_EQ(d.num_analyses, 1) << "k of 0 becomes 1, which asks for one time";
         EXPECT_EQ(d.analysis_times[1], 4.0f);
         EXPECT_EQ(d.accrual_period, 10.0f);
         EXPECT_EQ(d.accrual_rate, 10.0f);
         EXPECT_EQ(d.type1_error, 0.05f);
         EXPECT_EQ(d.num_sides, 2);
         EXPECT_EQ(d.seed, -123457);
         EXPECT_EQ(d.seed_text.text(), "0") << "the text stays as typed";
         EXPECT_EQ(d.num_simulations, 1000);
     }},
    {"IntegerFieldReadsItsValueAndListsTakeDoubleCommas", edit_interim_analysis, load_default_design,
     UserScript()
         .in(r::interim_dialog)
         .type(r::interim_num_analyses, " 2")
         .type(r::interim_analysis_times, "0.25,,0.5")
         .click(r::interim_ok),
     [](const TrialDesign& d) {
         // A leading space before the integer is accepted. An empty item between two commas is
         // skipped, so "0.25,,0.5" gives two times. The stored text keeps the doubled comma.
         EXPECT_EQ(d.interim_complete, 1);
         EXPECT_EQ(d.num_analyses, 2);
         EXPECT_EQ(elements(d.analysis_times, 1, 2), (std::vector{0.25f, 0.5f}));
         EXPECT_EQ(d.analysis_times_text.text(), "0.25,,0.5");
     }},
    // The line edit holds the whole list, beyond 60 characters, and OK reads it whole.
    {"ListBeyondSixtyCharactersIsReadWhole", edit_interim_analysis, load_default_design,
     UserScript()
         .in(r::interim_dialog)
         .type(r::interim_num_analyses, "12")
         .type(r::interim_analysis_times,
               "1.125, 2.125, 3.125, 4.125, 5.125, 6.125, 7.125, 8.125, 9.125, 10.125, 11.125, 12.125")
         .click(r::interim_ok),
     [](const TrialDesign& d) {
         // The list is 87 characters long. Index 12 holds its last value, so no tail was cut.
         EXPECT_EQ(d.interim_complete, 1);
         EXPECT_EQ(d.analysis_times[12], 12.125f);
         EXPECT_EQ(d.analysis_times_text.text(),
                   "1.125, 2.125, 3.125, 4.125, 5.125, 6.125, 7.125, 8.125, 9.125, 10.125, 11.125, 12.125");
     }},
    {"FailedOkThenCancelKeepsTheEarlierFields", edit_interim_analysis, load_default_design,
     UserScript()
         .in(r::interim_dialog)
         .type(r::interim_num_analyses, "3")
         .type(r::interim_analysis_times, "1, 2, 0")
         .type(r::interim_seed, "-42")
         .type(r::interim_num_simulations, "  ")
         .click(r::interim_ok)
         .answer(incomplete_entries(), MessageAnswer::cancel),
     [](const TrialDesign& d) {
         // Fields are stored one by one until the first refused field. The third time, 0, is
         // stored as 10. The blank simulation count is refused as incomplete, so num_simulations
         // keeps the 0 that load_default_design leaves. Its text stays "100" because refused texts
         // are not written back.
         EXPECT_EQ(d.interim_complete, 0);
         EXPECT_EQ(d.num_analyses, 3);
         EXPECT_EQ(elements(d.analysis_times, 1, 3), (std::vector{1.0f, 2.0f, 10.0f}));
         EXPECT_EQ(d.seed, -42) << "the seventh field was stored before the eighth was rejected";
         EXPECT_EQ(d.num_simulations, 0);
         EXPECT_EQ(d.num_simulations_text.text(), "100");
     }},
    {"RetryLeavesTheTypedTextsForCorrection", edit_interim_analysis, load_default_design,
     UserScript()
         .in(r::interim_dialog)
         .type(r::interim_num_sides, "1.5")
         .type(r::interim_seed, "-7")
         .click(r::interim_ok)
         .answer(refused_field("1 or 2 Side Test"), MessageAnswer::retry)
         .in(r::interim_dialog)
         .expect_focus(r::interim_num_sides)
         .expect_text(r::interim_num_sides, "1.5")
         .expect_text(r::interim_seed, "-7")
         .type(r::interim_num_sides, "1")
         .click(r::interim_ok),
     [](const TrialDesign& d) {
         // After Retry the same dialog reopens with focus on the refused field and every typed
         // text kept. Only the side count is corrected before the second OK.
         EXPECT_EQ(d.interim_complete, 1);
         EXPECT_EQ(d.num_sides, 1);
         EXPECT_EQ(d.seed, -7);
     }},
    {"EnterConfirms", edit_interim_analysis, load_default_design, UserScript().in(r::interim_dialog).enter(),
     [](const TrialDesign& d) {
         // Enter acts as the default button, which confirms like OK.
         EXPECT_EQ(d.interim_complete, 1);
         EXPECT_EQ(d.num_analyses, 9);
     }},
    {"CloseBoxChangesNothing", edit_interim_analysis, load_default_design,
     UserScript().in(r::interim_dialog).type(r::interim_num_analyses, "5").close_box(),
     [](const TrialDesign& d) {
         // load_default_design fills only the texts, so num_analyses stays 0. Closing the window
         // stores neither the typed "5" nor any number.
         EXPECT_EQ(d.interim_complete, 0);
         EXPECT_EQ(d.num_analyses, 0);
         EXPECT_EQ(d.num_analyses_text.text(), "9");
     }},
    {"EscapeChangesNothing", edit_interim_analysis, load_default_design,
     UserScript().in(r::interim_dialog).type(r::interim_num_analyses, "5").escape(),
     [](const TrialDesign& d) {
         // Escape behaves like the close box: the typed text is discarded.
         EXPECT_EQ(d.interim_complete, 0);
         EXPECT_EQ(d.num_analyses_text.text(), "9");
     }},
    {"HelpOpensAboveTheTypedTexts", edit_interim_analysis, load_default_design,
     UserScript()
         .in(r::interim_dialog)
         .type(r::interim_num_analyses, "4")
         .click(r::interim_help_button)
         .in(r::interim_help)
         .expect_owner(r::interim_dialog)
         .click(r::help_ok)
         .in(r::interim_dialog)
         .expect_text(r::interim_num_analyses, "4")
         .click(standard_cancel_id),
     [](const TrialDesign& d) {
         // The help page opens owned by the interim dialog. Closing it returns to the dialog with
         // the typed text intact. The final Cancel then stores nothing.
         EXPECT_EQ(d.interim_complete, 0);
         EXPECT_EQ(d.num_analyses_text.text(), "9");
     }},
};

INSTANTIATE_TEST_SUITE_P(Interim, QtInputDialog, ::testing::ValuesIn(interim_cases), case_name);

// Test statistics dialog (258).

const DialogCase statistics_cases[] = {
    {"AcceptsTheDefaultTexts", edit_test_statistics, load_default_design,
     UserScript()
         .in(r::statistics_dialog)
         .expect_text(r::statistics_count, "2")
         .expect_text(r::statistics_rho, "0, 1")
         .click(r::statistics_ok),
     [](const TrialDesign& d) {
         // tau is not typed; its zeros come from the default text.
         EXPECT_EQ(d.statistics_complete, 1);
         EXPECT_EQ(d.num_statistics, 2);
         EXPECT_EQ(elements(d.rho, 1, 2), (std::vector{0.0f, 1.0f}));
         EXPECT_EQ(elements(d.tau, 1, 2), (std::vector{0.0f, 0.0f}));
     }},
    {"ShortTauListRejectedAfterCountAndRho", edit_test_statistics, load_default_design,
     UserScript()
         .in(r::statistics_dialog)
         .type(r::statistics_rho, "0.5, 2")
         .type(r::statistics_tau, "0")
         .click(r::statistics_ok)
         .answer(illegal_entries(), MessageAnswer::cancel),
     [](const TrialDesign& d) {
         // Count and rho are accepted and stored before the one-item tau list is refused. The tau
         // and variance_min texts therefore keep their defaults.
         EXPECT_EQ(d.statistics_complete, 0);
         EXPECT_EQ(d.num_statistics, 2);
         EXPECT_EQ(elements(d.rho, 1, 2), (std::vector{0.5f, 2.0f}));
         EXPECT_EQ(d.tau_text.text(), "0, 0");
         EXPECT_EQ(d.variance_min_text.text(), "0, 0");
     }},
    {"MoreThanFiveStatisticsRefused", edit_test_statistics, load_default_design,
     UserScript()
         .in(r::statistics_dialog)
         .type(r::statistics_count, "6")
         .click(r::statistics_ok)
         .answer(illegal_entries(), MessageAnswer::cancel),
     [](const TrialDesign& d) {
         // A count of 6 is refused outright: nothing numeric is stored, and the text keeps "2".
         EXPECT_EQ(d.num_statistics, 0);
         EXPECT_EQ(d.num_statistics_text.text(), "2");
     }},
};

INSTANTIATE_TEST_SUITE_P(Statistics, QtInputDialog, ::testing::ValuesIn(statistics_cases), case_name);

// Boundary method dialog (255) and its sub-dialogs (261, 264, 269, 270).

const DialogCase boundary_cases[] = {
    {"DefaultSiegmundThroughNext", edit_stop_boundaries, load_default_design,
     UserScript()
         .in(r::method_dialog)
         .expect_checked(r::method_lan_demets)
         .click(r::method_next)
         .in(r::use_function_dialog)
         .expect_owner(r::method_dialog)
         .expect_checked(r::use_function_siegmund)
         .expect_text(r::use_function_b, "3")
         .click(r::use_function_ok),
     [](const TrialDesign& d) {
         // Lan-DeMets is the default method. Next opens the use-function sub-dialog owned by the
         // method dialog with Siegmund checked. OK stores method 2, function 4 and b = 3.
         EXPECT_EQ(d.boundary_complete, 1);
         EXPECT_EQ(d.boundary_method, 2);
         EXPECT_EQ(d.use_function, 4);
         EXPECT_EQ(d.boundary_b, 3.0f);
     }},
    {"NextStoresTheMethodWhenTheSubDialogIsCancelled", edit_stop_boundaries, load_default_design,
     UserScript()
         .in(r::method_dialog)
         .click(r::method_haybittle)
         .click(r::method_next)
         .in(r::haybittle_dialog)
         .click(standard_cancel_id)
         .in(r::method_dialog)
         .expect_checked(r::method_haybittle)
         .click(standard_cancel_id),
     [](const TrialDesign& d) {
         // Next stores the method as soon as it is pressed. Cancelling the Haybittle sub-dialog
         // returns to the method dialog with Haybittle still checked, and the later Cancel does
         // not undo boundary_method.
         EXPECT_EQ(d.boundary_method, 3);
         EXPECT_EQ(d.boundary_method_choice, 3);
         EXPECT_EQ(d.boundary_complete, 0);
     }},
    {"SludWeiNeedsTheInterimAnalysisFirst", edit_stop_boundaries, load_default_design,
     UserScript()
         .in(r::method_dialog)
         .click(r::method_slud_wei)
         .click(r::method_next)
         .answer(interim_first, MessageAnswer::ok),
     [](const TrialDesign& d) {
         // Without a confirmed interim category, Slud-Wei shows interim_first instead of its
         // sub-dialog. The method (1) is stored anyway.
         EXPECT_EQ(d.boundary_method, 1);
         EXPECT_EQ(d.boundary_complete, 0);
     }},
    {"SludWeiRetryThenErrorsThatAddUp", edit_stop_boundaries, three_analyses,
     UserScript()
         .in(r::method_dialog)
         .click(r::method_slud_wei)
         .click(r::method_next)
         .in(r::error_spending_dialog)
         .type(r::error_spending_errors, "0.01, 0.01, 0.01")
         .click(r::error_spending_ok)
         .answer(illegal_entries(), MessageAnswer::retry)
         .in(r::error_spending_dialog)
         .expect_text(r::error_spending_errors, "0.01, 0.01, 0.01")
         .type(r::error_spending_errors, "0.01, 0.015, 0.025")
         .click(r::error_spending_ok),
     [](const TrialDesign& d) {
         EXPECT_EQ(d.boundary_complete, 1);
         EXPECT_EQ(d.boundary_method, 1);
         // Running sums in single precision: within a few ulps of the exact sums.
         const std::vector<float> sums = elements(d.cumulative_error, 0, 4);
         const std::vector<float> exact{0.0f, 0.01f, 0.025f, 0.05f};
         // A tolerance of 1e-8 allows a few ulps at these magnitudes, since float sums differ from
         // the decimal literals.
         for (std::size_t i = 0; i < exact.size(); ++i) EXPECT_NEAR(sums[i], exact[i], 1.0e-8f) << i;
         EXPECT_EQ(d.error_spending_text.text(), "0.01, 0.015, 0.025");
     }},
    {"SiegmundChosenWithoutBIsIncompleteButStored", edit_stop_boundaries,
     [](TrialDesign& d) {
         // A stored choice of 1 makes the sub-dialog open with O'Brien-Fleming checked and an
         // empty b field.
         load_default_design(d);
         d.use_function_choice = 1;
     },
     UserScript()
         .in(r::method_dialog)
         .click(r::method_next)
         .in(r::use_function_dialog)
         .expect_checked(r::use_function_obrien_fleming)
         .expect_text(r::use_function_b, "")
         .click(r::use_function_siegmund)
         .click(r::use_function_ok)
         .answer(incomplete_entries(), MessageAnswer::cancel)
         .in(r::method_dialog)
         .click(standard_cancel_id),
     [](const TrialDesign& d) {
         // Choosing Siegmund stores both the function and the choice, even though the empty b then
         // makes the category incomplete.
         EXPECT_EQ(d.use_function, 4);
         EXPECT_EQ(d.use_function_choice, 4);
         EXPECT_EQ(d.boundary_complete, 0);
     }},
    {"PocockCompletesWithoutB", edit_stop_boundaries, load_default_design,
     UserScript()
         .in(r::method_dialog)
         .click(r::method_next)
         .in(r::use_function_dialog)
         .type(r::use_function_b, "x")
         .click(r::use_function_pocock)
         .click(r::use_function_ok),
     [](const TrialDesign& d) {
         // Pocock does not read the b field, so the typed "x" is neither checked nor stored, and
         // the Siegmund b text keeps "3".
         EXPECT_EQ(d.boundary_complete, 1);
         EXPECT_EQ(d.use_function, 2);
         EXPECT_EQ(d.siegmund_b_text.text(), "3");
     }},
    {"HaybittleSmallBBecomesThree", edit_stop_boundaries, load_default_design,
     UserScript()
         .in(r::method_dialog)
         .click(r::method_haybittle)
         .click(r::method_next)
         .in(r::haybittle_dialog)
         .type(r::haybittle_b, "0.01")
         .click(r::haybittle_ok),
     [](const TrialDesign& d) {
         // A b of 0.01 is stored as 3, while the text keeps what was typed.
         EXPECT_EQ(d.boundary_complete, 1);
         EXPECT_EQ(d.boundary_b, 3.0f);
         EXPECT_EQ(d.haybittle_b_text.text(), "0.01");
     }},
    {"FutilityYesMakesTheTestOneSidedBeforeItsListIsChecked", edit_stop_boundaries, three_analyses,
     UserScript()
         .in(r::method_dialog)
         .click(r::method_user)
         .click(r::method_next)
         .in(r::user_boundary_dialog)
         .expect_checked(r::user_futility_no)
         .expect_text(r::user_futility_boundary, "")
         .type(r::user_upper_boundary, "0, -1, 2.5")
         .click(r::user_futility_yes)
         .click(r::user_ok)
         .answer(incomplete_entries(), MessageAnswer::cancel)
         .in(r::method_dialog)
         .click(standard_cancel_id),
     [](const TrialDesign& d) {
         // Choosing Yes for futility stores one side and the futility choice before the empty
         // futility list is refused. num_sides_text is left at "2". The upper list "0, -1, 2.5" is
         // stored with its first two values replaced by 1.96.
         EXPECT_EQ(d.num_sides, 1);
         EXPECT_EQ(d.num_sides_text.text(), "2");
         EXPECT_EQ(d.futility_choice, 2);
         EXPECT_EQ(d.futility_flag, 2.0f);
         EXPECT_EQ(elements(d.upper_boundary, 1, 3), (std::vector{1.96f, 1.96f, 2.5f}));
         EXPECT_EQ(d.boundary_complete, 0);
     }},
    {"FutilityListOpensFilledForYes", edit_stop_boundaries,
     [](TrialDesign& d) {
         // Prepares the user-boundary method with futility Yes and a filled futility list, so the
         // sub-dialog opens with both shown.
         three_analyses(d);
         d.boundary_method_choice = 4;
         d.futility_choice = 2;
         d.futility_boundary_text.assign("0.1, 0.2, 0.3");
     },
     UserScript()
         .in(r::method_dialog)
         .expect_checked(r::method_user)
         .click(r::method_next)
         .in(r::user_boundary_dialog)
         .expect_checked(r::user_futility_yes)
         .expect_text(r::user_futility_boundary, "0.1, 0.2, 0.3")
         .type(r::user_upper_boundary, "2 2 2")
         .enter(),
     [](const TrialDesign& d) {
         // Space-separated items such as "2 2 2" are accepted, and Enter confirms. The preset
         // futility list is stored as shown.
         EXPECT_EQ(d.boundary_complete, 1);
         EXPECT_EQ(d.boundary_method, 4);
         EXPECT_EQ(elements(d.futility_boundary, 1, 3), (std::vector{0.1f, 0.2f, 0.3f}));
     }},
    {"SharedHelpAboveTheMethodAndASubDialog", edit_stop_boundaries, load_default_design,
     UserScript()
         .in(r::method_dialog)
         .click(r::method_help_button)
         .in(r::boundary_help)
         .expect_owner(r::method_dialog)
         .close_box()
         .in(r::method_dialog)
         .click(r::method_haybittle)
         .click(r::method_next)
         .in(r::haybittle_dialog)
         .click(r::haybittle_help_button)
         .in(r::boundary_help)
         .expect_owner(r::haybittle_dialog)
         .click(r::help_ok)
         .in(r::haybittle_dialog)
         .click(standard_cancel_id)
         .in(r::method_dialog)
         .click(standard_cancel_id),
     [](const TrialDesign& d) { EXPECT_EQ(d.boundary_complete, 0); }},
};

INSTANTIATE_TEST_SUITE_P(Boundaries, QtInputDialog, ::testing::ValuesIn(boundary_cases), case_name);

// Survival functions dialog (272).

const DialogCase survival_cases[] = {
    {"AcceptsTheDefaultTexts", edit_survival_functions, load_default_design,
     UserScript()
         .in(r::survival_dialog)
         .expect_checked(r::survival_by_probabilities)
         .expect_text(r::survival_alt_survival, "0.9, 0.7, 0")
         .expect_text(r::survival_hazard_ratios, "")
         .click(r::survival_ok),
     [](const TrialDesign& d) {
         // Index 0 of each survival array holds 1 (and of the cutpoints 0). A typed probability of
         // 0 is stored as 1e-5. alt_method 1 records the probability way.
         EXPECT_EQ(d.survival_complete, 1);
         EXPECT_EQ(elements(d.baseline_cutpoints, 0, 3), (std::vector{0.0f, 5.0f, 8.0f}));
         EXPECT_EQ(elements(d.baseline_survival, 0, 3), (std::vector{1.0f, 0.5f, 1.0e-5f}));
         EXPECT_EQ(elements(d.alt_survival, 0, 4), (std::vector{1.0f, 0.9f, 0.7f, 1.0e-5f}));
         EXPECT_EQ(d.alt_method, 1.0f);
     }},
    {"ChoiceIsStoredOnlyAfterTheCutpointsAreAccepted", edit_survival_functions, load_default_design,
     UserScript()
         .in(r::survival_dialog)
         .click(r::survival_by_hazard_ratios)
         .type(r::survival_alt_cutpoints, "1, 3")
         .click(r::survival_ok)
         .answer(illegal_entries(), MessageAnswer::cancel),
     [](const TrialDesign& d) {
         // Two cutpoints for three alternative intervals are refused. Both interval counts were
         // stored before, but the hazard-ratio choice was not: the choice stays 1 and alt_method
         // stays 0.
         EXPECT_EQ(d.alt_method_choice, 1);
         EXPECT_EQ(d.alt_method, 0.0f);
         EXPECT_EQ(d.baseline_intervals, 2) << "the fields before the cutpoints are stored";
         EXPECT_EQ(d.alt_intervals, 3);
         EXPECT_EQ(d.survival_complete, 0);
     }},
    {"IncreasingSurvivalGetsTheSameIllegalEntriesBox", edit_survival_functions, load_default_design,
     UserScript()
         .in(r::survival_dialog)
         .type(r::survival_alt_survival, "0.1, 0.5, 0.9")
         .click(r::survival_ok)
         .answer(illegal_entries(), MessageAnswer::cancel),
     [](const TrialDesign& d) {
         // A rising survival list gets the same illegal-entries box. Neither the text nor the
         // array is updated.
         EXPECT_EQ(d.survival_complete, 0);
         EXPECT_EQ(d.alt_survival_text.text(), "0.9, 0.7, 0") << "the refused list is not stored";
         EXPECT_EQ(d.alt_survival[1], 0.0f);
     }},
    {"HazardWayWithAnEmptyFieldStoresTheChoice", edit_survival_functions, load_default_design,
     UserScript()
         .in(r::survival_dialog)
         .click(r::survival_by_hazard_ratios)
         .click(r::survival_ok)
         .answer(incomplete_entries(), MessageAnswer::cancel),
     [](const TrialDesign& d) {
         // With the hazard-ratio list left empty, the choice (2), alt_method and the cutpoints are
         // stored before the incomplete-entries box appears.
         EXPECT_EQ(d.alt_method_choice, 2);
         EXPECT_EQ(d.alt_method, 2.0f);
         EXPECT_EQ(elements(d.alt_cutpoints, 1, 3), (std::vector{1.0f, 3.0f, 8.0f}));
         EXPECT_EQ(d.survival_complete, 0);
     }},
    {"HazardRatiosOpenFilledForTheirChoice", edit_survival_functions,
     [](TrialDesign& d) {
         // A stored choice of 2 with a ratio text makes the dialog open on the hazard-ratio way.
         load_default_design(d);
         d.alt_method_choice = 2;
         d.hazard_ratios_text.assign("0.5, 0.25, 2");
     },
     UserScript()
         .in(r::survival_dialog)
         .expect_checked(r::survival_by_hazard_ratios)
         .expect_text(r::survival_hazard_ratios, "0.5, 0.25, 2")
         .expect_text(r::survival_alt_survival, "")
         .click(r::survival_ok),
     [](const TrialDesign& d) {
         // The hazard ratios are stored, and the probability text of the other way is left
         // unchanged.
         EXPECT_EQ(d.survival_complete, 1);
         EXPECT_EQ(elements(d.hazard_ratios, 1, 3), (std::vector{0.5f, 0.25f, 2.0f}));
         EXPECT_EQ(d.alt_method, 2.0f);
         EXPECT_EQ(d.alt_survival_text.text(), "0.9, 0.7, 0") << "the other way's text is kept";
     }},
    {"MoreThanTwentyIntervalsRefused", edit_survival_functions, load_default_design,
     UserScript()
         .in(r::survival_dialog)
         .type(r::survival_baseline_intervals, "21")
         .click(r::survival_ok)
         .answer(illegal_entries(), MessageAnswer::cancel),
     [](const TrialDesign& d) {
         // 21 intervals are refused before anything is stored; 20 is the highest count that
         // passes.
         EXPECT_EQ(d.baseline_intervals, 0);
         EXPECT_EQ(d.survival_complete, 0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Survival, QtInputDialog, ::testing::ValuesIn(survival_cases), case_name);

// Censoring distributions (260) and noncompliance rates (259) dialogs.

const DialogCase censoring_and_crossover_cases[] = {
    {"CensoringAcceptsTheDefaultTexts", edit_censoring_functions, load_default_design,
     UserScript().in(r::censoring_dialog).expect_text(r::censoring_treat_survival, "0.937, 0").click(r::censoring_ok),
     [](const TrialDesign& d) {
         // Both censoring lists start with 1 at index 0, and a final probability of 0 is stored as
         // 1e-5.
         EXPECT_EQ(d.censoring_complete, 1);
         EXPECT_EQ(elements(d.cens_control_survival, 0, 3), (std::vector{1.0f, 0.933f, 1.0e-5f}));
         EXPECT_EQ(elements(d.cens_treat_survival, 0, 3), (std::vector{1.0f, 0.937f, 1.0e-5f}));
     }},
    {"CensoringEmptyTreatmentProbabilities", edit_censoring_functions, load_default_design,
     UserScript()
         .in(r::censoring_dialog)
         .type(r::censoring_treat_cutpoints, "4, 0")
         .type(r::censoring_treat_survival, "")
         .click(r::censoring_ok)
         .answer(incomplete_entries(), MessageAnswer::cancel),
     [](const TrialDesign& d) {
         // The empty treatment probabilities make the entry incomplete, after the control lists
         // and the treatment cutpoints were stored. Example: "4, 0" stores 0, 10, 20.
         EXPECT_EQ(d.censoring_complete, 0);
         EXPECT_EQ(elements(d.cens_control_survival, 0, 3), (std::vector{1.0f, 0.933f, 1.0e-5f}));
         EXPECT_EQ(elements(d.cens_treat_cutpoints, 0, 3), (std::vector{0.0f, 10.0f, 20.0f}))
             << "a last cutpoint of 0 spreads the cutpoints over 20 years";
         EXPECT_EQ(d.cens_treat_survival_text.text(), "0.937, 0");
     }},
    {"NoncomplianceAcceptsTheDefaultTexts", edit_noncompliance_rates, load_default_design,
     UserScript()
         .in(r::noncompliance_dialog)
         .expect_text(r::noncompliance_dropout_rates, "0.1, 0.1, 0.1, 0.1, 0.1")
         .click(r::noncompliance_ok),
     [](const TrialDesign& d) {
         // Drop-in rates come from their default text of five 0.03 values; the dropout times run 0
         // to 4.
         EXPECT_EQ(d.noncompliance_complete, 1);
         EXPECT_EQ(elements(d.dropin_rates, 1, 5), std::vector(5, 0.03f));
         EXPECT_EQ(elements(d.dropout_times, 1, 5), (std::vector{0.0f, 1.0f, 2.0f, 3.0f, 4.0f}));
     }},
    {"NoncomplianceFourRatesForFivePoints", edit_noncompliance_rates, load_default_design,
     UserScript()
         .in(r::noncompliance_dialog)
         .type(r::noncompliance_dropin_times, "0 1 2 3 3.5")
         .type(r::noncompliance_dropin_rates, "0.1 0.1 0.1 0.1")
         .click(r::noncompliance_ok)
         .answer(illegal_entries(), MessageAnswer::cancel),
     [](const TrialDesign& d) {
         // Five drop-in times with only four rates are refused. The point count and times are
         // stored first, but the rate text keeps its default.
         EXPECT_EQ(d.noncompliance_complete, 0);
         EXPECT_EQ(d.dropin_points, 5);
         EXPECT_EQ(d.dropin_times[5], 3.5f);
         EXPECT_EQ(d.dropin_rates_text.text(), "0.03, 0.03, 0.03, 0.03, 0.03");
     }},
};

INSTANTIATE_TEST_SUITE_P(CensoringAndCrossover, QtInputDialog, ::testing::ValuesIn(censoring_and_crossover_cases),
                         case_name);

// The bad inputs of the entry check, typed into the interim analysis dialog:
// each is refused with its box, and Cancel leaves the category incomplete.
struct Rejection {
    // One bad entry for the interim dialog. incomplete picks the incomplete-entries box over the
    // illegal-entries box.
    const char* name;
    int control_id;
    const char* text;
    bool incomplete;
};

// Prints the refused text in quotes, so a blank entry stays visible in test output.
void PrintTo(const Rejection& rejected, std::ostream* out) { *out << '"' << rejected.text << '"'; }

class QtRejectedEntry : public ::testing::TestWithParam<Rejection> {};

// Runs only from the program thread. The script types the one bad entry, presses OK, expects the
// matching box and answers Cancel.
TEST_P(QtRejectedEntry, ShowsItsBoxAndCancelLeavesTheCategoryIncomplete)
{
    const Rejection& rejected = GetParam();
    TrialDesign design;
    load_default_design(design);
    qt::QtDialogLayer layer;
    gui_testing::run_from_program_thread(
        [&] { edit_interim_analysis(design, layer); },
        UserScript()
            .in(r::interim_dialog)
            .type(rejected.control_id, rejected.text)
            .click(r::interim_ok)
            .answer(rejected.incomplete ? incomplete_entries() : illegal_entries(), MessageAnswer::cancel));
    // After Cancel the interim category must not be marked complete.
    EXPECT_EQ(design.interim_complete, 0);
}

// Blank and empty fields count as incomplete. Every other malformed text, including a point in an
// integer field, counts as illegal.
const Rejection rejections[] = {
    {"MinusBeforeAPoint", r::interim_type1_error, "-.5", false},
    {"TwoPoints", r::interim_type1_error, "1..2", false},
    {"PlusSign", r::interim_type1_error, "+1", false},
    {"Exponent", r::interim_type1_error, "2e3", false},
    {"Slash", r::interim_type1_error, "1/2", false},
    {"WrongCount", r::interim_analysis_times, "1, 2", false},
    {"PointInAnInteger", r::interim_num_analyses, "3.0", false},
    {"BlankList", r::interim_type1_error, "   ", true},
    {"EmptyInteger", r::interim_num_analyses, "", true},
    {"LetterInAnInteger", r::interim_seed, "12a", false},
};

INSTANTIATE_TEST_SUITE_P(EntryCheck, QtRejectedEntry, ::testing::ValuesIn(rejections),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Every Help button opens its help page owned by its dialog; the page's OK
// returns to the dialog.
struct HelpButton {
    // dialog is the template the edit opens, button its Help button, and page the help template
    // expected above it.
    const char* name;
    EditOperation edit;
    int dialog;
    int button;
    int page;
};

// Prints the dialog's template id as the parameter.
void PrintTo(const HelpButton& help, std::ostream* out) { *out << "template " << help.dialog; }

class QtHelpButton : public ::testing::TestWithParam<HelpButton> {};

TEST_P(QtHelpButton, OpensItsPageAboveTheDialog)
{
    // The script opens help, checks its owner, closes it with OK, and cancels the dialog, so the
    // design stays unconfirmed.
    const HelpButton& help = GetParam();
    TrialDesign design;
    load_default_design(design);
    qt::QtDialogLayer layer;
    gui_testing::run_from_program_thread([&] { help.edit(design, layer); }, UserScript()
                                                                                .in(help.dialog)
                                                                                .click(help.button)
                                                                                .in(help.page)
                                                                                .expect_owner(help.dialog)
                                                                                .click(r::help_ok)
                                                                                .in(help.dialog)
                                                                                .click(standard_cancel_id));
}

// Each boundary sub-dialog is opened directly by its own edit operation, not through the method
// dialog's Next. The method dialog and all four sub-dialogs share boundary_help.
const HelpButton help_buttons[] = {
    {"Interim", edit_interim_analysis, r::interim_dialog, r::interim_help_button, r::interim_help},
    {"Statistics", edit_test_statistics, r::statistics_dialog, r::statistics_help_button, r::statistics_help},
    {"Method", edit_stop_boundaries, r::method_dialog, r::method_help_button, r::boundary_help},
    {"SludWei", edit_error_spending, r::error_spending_dialog, r::error_spending_help_button, r::boundary_help},
    {"UseFunction", edit_use_function, r::use_function_dialog, r::use_function_help_button, r::boundary_help},
    {"Haybittle", edit_haybittle_b, r::haybittle_dialog, r::haybittle_help_button, r::boundary_help},
    {"UserBoundaries", edit_user_boundaries, r::user_boundary_dialog, r::user_help_button, r::boundary_help},
    {"Survival", edit_survival_functions, r::survival_dialog, r::survival_help_button, r::survival_help},
    {"Censoring", edit_censoring_functions, r::censoring_dialog, r::censoring_help_button, r::censoring_help},
    {"Noncompliance", edit_noncompliance_rates, r::noncompliance_dialog, r::noncompliance_help_button,
     r::noncompliance_help},
};

// Names come from the struct's name field, such as "Haybittle".
INSTANTIATE_TEST_SUITE_P(Help, QtHelpButton, ::testing::ValuesIn(help_buttons),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

} // namespace
} // namespace trialsim
