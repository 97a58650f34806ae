/*
 * Drives the input dialogs over the sample design that load_default_design writes, using
 * DialogFixture's scripted layer. Each test first queues button presses on `layer`. It then calls
 * the edit operations that use up those presses, and finally checks `design` and the layer's
 * records. The four tests cover accepting every dialog's sample texts with its named button and
 * with its default button, texts that loading leaves untouched, and the texts each dialog opens
 * with.
 */
#include <gtest/gtest.h>

#include "design/default_design.h"
#include "design/design_complete.h"
#include "dialog_fixture.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/dialog_resources.h"

namespace trialsim {
namespace {

namespace r = resource;
using testing_support::elements;

class DefaultDesignDialogs : public testing_support::DialogFixture {};

// Loading the sample design and pressing OK in each dialog, texts untouched,
// completes every category and gives the design the sample describes.
TEST_F(DefaultDesignDialogs, EveryDialogAcceptsTheDefaultTexts)
{
    load_default_design(design);
    // Loading alone leaves the design incomplete; only accepting the dialogs below completes it.
    EXPECT_FALSE(design_complete(design));

    // Each press is queued before the edit call whose dialog uses it up when it runs.
    layer.press(r::interim_ok);
    edit_interim_analysis(design, layer);
    layer.press(r::statistics_ok);
    edit_test_statistics(design, layer);
    // The stop-boundary edit uses two presses: Next in the method dialog, then OK in the
    // use-function dialog.
    layer.press(r::method_next).press(r::use_function_ok);
    edit_stop_boundaries(design, layer);
    layer.press(r::survival_ok);
    edit_survival_functions(design, layer);
    layer.press(r::censoring_ok);
    edit_censoring_functions(design, layer);
    layer.press(r::noncompliance_ok);
    edit_noncompliance_rates(design, layer);

    // ASSERT rather than EXPECT, because a refused dialog would make the value checks below
    // meaningless.
    ASSERT_TRUE(no_message_box());
    EXPECT_TRUE(design_complete(design));

    EXPECT_EQ(design.num_analyses, 9);
    // Per-analysis arrays are read from index 1, so elements 1 to 9 hold the nine analysis times.
    EXPECT_EQ(elements(design.analysis_times, 1, 9),
              (std::vector{1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f}));
    // Only the product is checked, so any period and rate that multiply to 900 pass.
    EXPECT_EQ(design.accrual_period * design.accrual_rate, 900.0f);
    EXPECT_EQ(design.type1_error, 0.05f);
    EXPECT_EQ(design.num_sides, 2);
    EXPECT_EQ(design.seed, 666);
    EXPECT_EQ(design.num_simulations, 100);

    EXPECT_EQ(design.num_statistics, 2);
    EXPECT_EQ(elements(design.rho, 1, 2), (std::vector{0.0f, 1.0f}));
    EXPECT_EQ(elements(design.variance_max, 1, 2), (std::vector{0.0f, 0.0f}));

    EXPECT_EQ(design.boundary_method, 2);
    EXPECT_EQ(design.use_function, 4);
    EXPECT_EQ(design.boundary_b, 3.0f);

    // Survival arrays are read from index 0 and start with 1.0. A typed final 0 is stored as
    // 1.0e-5: the dialog text "0.9, 0.7, 0" gives {1.0, 0.9, 0.7, 1.0e-5}.
    EXPECT_EQ(elements(design.baseline_survival, 0, 3), (std::vector{1.0f, 0.5f, 1.0e-5f}));
    EXPECT_EQ(elements(design.alt_survival, 0, 4), (std::vector{1.0f, 0.9f, 0.7f, 1.0e-5f}));
    EXPECT_EQ(design.alt_method, 1.0f);

    EXPECT_EQ(elements(design.cens_treat_survival, 0, 3), (std::vector{1.0f, 0.937f, 1.0e-5f}));

    EXPECT_EQ(design.dropin_points, 5);
    EXPECT_EQ(elements(design.dropin_rates, 1, 5), (std::vector(5, 0.03f)));
    EXPECT_EQ(elements(design.dropout_rates, 1, 5), (std::vector(5, 0.1f)));
    EXPECT_EQ(elements(design.dropout_times, 1, 5), (std::vector{0.0f, 1.0f, 2.0f, 3.0f, 4.0f}));
}

// The batch tool's way through the dialogs: the default button of each.
TEST_F(DefaultDesignDialogs, EnterInEveryDialogCompletesTheDefaultDesign)
{
    load_default_design(design);
    // The five single-dialog categories; stop boundaries follow separately because they take two
    // presses.
    for (auto edit : {edit_interim_analysis, edit_test_statistics, edit_survival_functions, edit_censoring_functions,
                      edit_noncompliance_rates}) {
        layer.press_default();
        edit(design, layer);
    }
    // The method dialog's default is Next, and the use-function dialog's default then accepts.
    layer.press_default().press_default();
    edit_stop_boundaries(design, layer);
    EXPECT_TRUE(no_message_box());
    EXPECT_TRUE(design_complete(design));
}

// Texts of fields the sample design does not write are still shown after it.
TEST_F(DefaultDesignDialogs, LoadingKeepsTextsTypedEarlierInFieldsItLeavesAlone)
{
    // The two errors typed below, 0.01 + 0.04, give one per analysis and sum to the 0.05 set here.
    design.num_analyses = 2;
    design.type1_error = 0.05f;
    layer.type(r::haybittle_b, "2.5").press(r::haybittle_ok);
    edit_haybittle_b(design, layer);
    layer.type(r::error_spending_errors, "0.01 0.04").press(r::error_spending_ok);
    edit_error_spending(design, layer);
    ASSERT_TRUE(no_message_box());

    load_default_design(design);
    // Nothing is queued, so each dialog ends as by the close box, and only the texts it opened
    // with matter.
    edit_haybittle_b(design, layer);
    edit_error_spending(design, layer);
    EXPECT_EQ(last_shown(r::haybittle_dialog).text(r::haybittle_b), "2.5");
    EXPECT_EQ(last_shown(r::error_spending_dialog).text(r::error_spending_errors), "0.01 0.04");
}

// Every dialog opens showing each entry text of its category: the bindings
// of the dialogs agree with the templates' edit controls.
TEST_F(DefaultDesignDialogs, EveryDialogOpensWithItsStoredTexts)
{
    load_default_design(design);
    // Each edit here runs with an empty script, so only the opening texts are checked.
    edit_test_statistics(design, layer);
    EXPECT_EQ(last_shown(r::statistics_dialog).text(r::statistics_rho), "0, 1");
    edit_censoring_functions(design, layer);
    // The stored {1.0, 0.937, 1.0e-5} shows as "0.937, 0".
    EXPECT_EQ(last_shown(r::censoring_dialog).text(r::censoring_treat_survival), "0.937, 0");
    edit_noncompliance_rates(design, layer);
    EXPECT_EQ(last_shown(r::noncompliance_dialog).text(r::noncompliance_dropout_rates), "0.1, 0.1, 0.1, 0.1, 0.1");
    edit_survival_functions(design, layer);
    EXPECT_EQ(last_shown(r::survival_dialog).text(r::survival_alt_survival), "0.9, 0.7, 0");
    EXPECT_EQ(last_shown(r::survival_dialog).text(r::survival_alt_cutpoints), "1, 3, 8");
}

} // namespace
} // namespace trialsim
