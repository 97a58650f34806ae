// The four input dialogs whose OK reads every key of their category in order:
// interim analysis, test statistics, censoring functions and noncompliance
// rates. They differ only in their template and buttons.

#include "dialogs/censoring_functions_dialog.h"
#include "dialogs/dialog_resources.h"
#include "dialogs/input_dialog.h"
#include "dialogs/interim_analysis_dialog.h"
#include "dialogs/noncompliance_rates_dialog.h"
#include "dialogs/test_statistics_dialog.h"

namespace trialsim {
namespace {

namespace r = resource;

// Builds a category dialog with no radio groups and confirm_category as its OK handler. The fields
// come from the category, so the four dialogs below differ only in their template, OK, Help button
// and help page numbers.
constexpr InputDialog category_dialog(int template_id, DesignCategory category, int ok_id, int help_id,
                                      int help_template)
{
    // Aggregate initialisation in member order: template, category, radio groups (empty here), OK
    // id, Help button id, help template, then OK handler.
    return {template_id, category, {}, ok_id, help_id, help_template, confirm_category};
}

// Each description is built at compile time and cannot change while the program runs.
// run_input_dialog is given the same object every time the dialog opens.
constexpr InputDialog interim_dialog = category_dialog(r::interim_dialog, DesignCategory::interim_analysis,
                                                       r::interim_ok, r::interim_help_button, r::interim_help);
constexpr InputDialog statistics_dialog =
    category_dialog(r::statistics_dialog, DesignCategory::test_statistics, r::statistics_ok, r::statistics_help_button,
                    r::statistics_help);
constexpr InputDialog censoring_dialog = category_dialog(r::censoring_dialog, DesignCategory::censoring_functions,
                                                         r::censoring_ok, r::censoring_help_button, r::censoring_help);
constexpr InputDialog noncompliance_dialog =
    category_dialog(r::noncompliance_dialog, DesignCategory::noncompliance_rates, r::noncompliance_ok,
                    r::noncompliance_help_button, r::noncompliance_help);

} // namespace

// Each edit_ function opens its dialog on `design` through `layer`. What OK stores and what Cancel
// leaves behind are decided by run_input_dialog and confirm_category.
void edit_interim_analysis(TrialDesign& design, DialogLayer& layer) { run_input_dialog(interim_dialog, design, layer); }

void edit_test_statistics(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(statistics_dialog, design, layer);
}

void edit_censoring_functions(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(censoring_dialog, design, layer);
}

void edit_noncompliance_rates(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(noncompliance_dialog, design, layer);
}

} // namespace trialsim
