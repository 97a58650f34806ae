#pragma once
// The stopping boundary dialogs: the method dialog, whose "Next" stores the
// chosen method and opens that method's sub-dialog, and the four
// sub-dialogs. The category is complete only once a sub-dialog is confirmed.

namespace trialsim {

struct TrialDesign;
class DialogLayer;

/// Runs the boundary method dialog. "Next" clears `boundary_complete`, stores
/// the method in `boundary_method` and `boundary_method_choice`, and opens
/// the method's sub-dialog; methods 1 and 4 need the interim analysis
/// category confirmed first. The dialog ends once a sub-dialog completes the
/// category.
void edit_stop_boundaries(TrialDesign& design, DialogLayer& layer);

/// Method 1 (Slud and Wei): the errors e(1..k) spent at the k analyses, kept
/// as running sums in `cumulative_error`; their sum must be within 1.0E-6 of
/// `type1_error`.
void edit_error_spending(TrialDesign& design, DialogLayer& layer);

/// Method 2 (Lan and DeMets): the use function, and b for Siegmund's.
void edit_use_function(TrialDesign& design, DialogLayer& layer);

/// Method 3 (Haybittle type): the common boundary b (0.01 or less becomes 3).
void edit_haybittle_b(TrialDesign& design, DialogLayer& layer);

/// Method 4: k upper boundary values, and optionally k lower futility values;
/// stopping for futility makes a two-sided test one-sided.
void edit_user_boundaries(TrialDesign& design, DialogLayer& layer);

} // namespace trialsim
