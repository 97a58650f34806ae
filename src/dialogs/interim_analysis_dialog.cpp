/*
 * Binds the interim analysis template to its category, with no radio group. OK goes through
 * confirm_category, which reads every edit and writes the design only when nothing is refused.
 */
#include "dialogs/interim_analysis_dialog.h"

#include "dialogs/dialog_resources.h"
#include "dialogs/input_dialog.h"

namespace trialsim {
namespace {

namespace r = resource;

// The button and help ids match those in interim_controls.
constexpr InputDialog dialog{
    .template_id = r::interim_dialog,
    .category = DesignCategory::interim_analysis,
    .radios = {},
    .ok_id = r::interim_ok,
    .help_id = r::interim_help_button,
    .help_template = r::interim_help,
    .on_ok = confirm_category,
};

} // namespace

void edit_interim_analysis(TrialDesign& design, DialogLayer& layer)
{
    // Returns after the dialog ends.
    run_input_dialog(dialog, design, layer);
}

} // namespace trialsim
