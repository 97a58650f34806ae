#pragma once
// "Design Options": what trials planned today add to the six input
// categories: analyses at numbers of events, an allocation ratio and accrual
// in pieces. Each edit left empty leaves its option unused, and the design
// runs as it would without it.

namespace trialsim {

struct TrialDesign;
class DialogLayer;

/// Runs the dialog. Its OK stores every option as its edit reads, or shows
/// the refusal of the first that cannot be used ("Entries are NOT valid."
/// with the reason) and stores none: Cancel then leaves the options as they
/// were before the dialog opened.
void edit_design_options(TrialDesign& design, DialogLayer& layer);

} // namespace trialsim
