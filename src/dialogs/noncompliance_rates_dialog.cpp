/*
 * Binds the noncompliance template to its category, with no radio group. OK runs the category's
 * plain acceptance on the drop-in and drop-out edits through confirm_category, and a refusal keeps
 * the dialog open.
 */
#include "dialogs/noncompliance_rates_dialog.h"

#include "dialogs/dialog_resources.h"
#include "dialogs/input_dialog.h"

namespace trialsim {
namespace {

namespace r = resource;

// The button and help ids match those in noncompliance_controls.
constexpr InputDialog dialog{
    .template_id = r::noncompliance_dialog,
    .category = DesignCategory::noncompliance_rates,
    .radios = {},
    .ok_id = r::noncompliance_ok,
    .help_id = r::noncompliance_help_button,
    .help_template = r::noncompliance_help,
    .on_ok = confirm_category,
};

} // namespace

void edit_noncompliance_rates(TrialDesign& design, DialogLayer& layer)
{
    // Returns after the dialog ends.
    run_input_dialog(dialog, design, layer);
}

} // namespace trialsim
