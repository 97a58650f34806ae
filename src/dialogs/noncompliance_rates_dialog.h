#pragma once

namespace trialsim {

struct TrialDesign;
class DialogLayer;

/// Runs the noncompliance rates dialog: the drop-in time points (control to
/// treatment) and their rates, then the drop-out points (treatment to
/// control) and theirs, at most 20 points per list. Its OK sets
/// `noncompliance_complete`.
void edit_noncompliance_rates(TrialDesign& design, DialogLayer& layer);

} // namespace trialsim
