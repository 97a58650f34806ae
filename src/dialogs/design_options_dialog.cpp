/*
 * Runs the Design Options dialog, described like the category dialogs: no radio groups, OK handled
 * by confirm_category for DesignCategory::design_options, and Help opening the design options help
 * page.
 */
#include "dialogs/design_options_dialog.h"

#include <array>

#include "dialogs/dialog_resources.h"
#include "dialogs/input_dialog.h"

namespace trialsim {
namespace {

namespace r = resource;

constexpr InputDialog options_dialog{r::design_options_dialog,
                                     DesignCategory::design_options,
                                     {},
                                     r::options_ok,
                                     r::options_help_button,
                                     r::design_options_help,
                                     confirm_category};

} // namespace

void edit_design_options(TrialDesign& design, DialogLayer& layer) { run_input_dialog(options_dialog, design, layer); }

} // namespace trialsim
