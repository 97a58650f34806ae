#pragma once
// Confirms a design file through the input dialogs, as a user would: each
// category's texts typed into its dialog, its radio choices selected and its
// OK pressed, on the headless dialog layer, so that a design file is checked,
// parsed and normalised by exactly the code the desktop program runs.

#include <optional>

#include "design_files/design_file.h"

namespace trialsim {

struct TrialDesign;
class HeadlessDialogLayer;

/// Confirms the six categories in dialog order (the boundaries by "Next" with
/// the file's method, then the method's sub-dialog). Fields the file leaves
/// out keep the design's entry texts. Stops at the first category whose OK is
/// refused and returns the rejected field with the dialog's message, followed
/// by the dialog's reason in parentheses where it gives one.
std::optional<DesignFileProblem> confirm_design_file(const DesignFileContents& contents, TrialDesign& design,
                                                     HeadlessDialogLayer& layer);

} // namespace trialsim
