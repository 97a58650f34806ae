#pragma once
// Confirms a design file as a user would in the input dialogs: each
// category's texts and radio choices through the OK of its dialog
// (design/entry_acceptance.h), so that a design file is checked, parsed and
// normalised by exactly the code the desktop program runs.

#include <optional>

#include "design_files/design_file.h"

namespace trialsim {

struct TrialDesign;

/// Confirms the six categories in dialog order (the boundaries by the file's
/// method, then the method's keys). A key the file leaves out reads as its
/// dialog's edit would open: the design's entry text, or empty when the key
/// belongs to another value of its dialog's stored choice. A choice the file
/// leaves out keeps the design's. Stops at the first refused category and
/// returns its section and key with the dialog's message, followed by the
/// reason in parentheses where there is one.
std::optional<DesignFileProblem> confirm_design_file(const DesignFileContents& contents, TrialDesign& design);

} // namespace trialsim
