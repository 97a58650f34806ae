/*
 * Sets up the test statistics dialog through the shared input dialog runner, with no radio group.
 * Its OK goes straight to confirm_category, with no check of a choice.
 */
#include "dialogs/test_statistics_dialog.h"

#include "dialogs/dialog_resources.h"
#include "dialogs/input_dialog.h"

namespace trialsim {
namespace {

namespace r = resource;

constexpr InputDialog dialog{
    .template_id = r::statistics_dialog,
    .category = DesignCategory::test_statistics,
    .radios = {},
    .ok_id = r::statistics_ok,
    .help_id = r::statistics_help_button,
    .help_template = r::statistics_help,
    .on_ok = confirm_category,
};

} // namespace

void edit_test_statistics(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(dialog, design, layer);
}

} // namespace trialsim
