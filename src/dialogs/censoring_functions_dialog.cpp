/*
 * Describes the censoring distributions dialog with designated initialisers and runs it. It has no
 * radio groups, its OK goes to confirm_category, and its Help button opens the censoring help
 * page.
 */
#include "dialogs/censoring_functions_dialog.h"

#include "dialogs/dialog_resources.h"
#include "dialogs/input_dialog.h"

namespace trialsim {
namespace {

namespace r = resource;

constexpr InputDialog dialog{
    .template_id = r::censoring_dialog,
    .category = DesignCategory::censoring_functions,
    .radios = {},
    .ok_id = r::censoring_ok,
    .help_id = r::censoring_help_button,
    .help_template = r::censoring_help,
    .on_ok = confirm_category,
};

} // namespace

void edit_censoring_functions(TrialDesign& design, DialogLayer& layer)
{
    run_input_dialog(dialog, design, layer);
}

} // namespace trialsim
