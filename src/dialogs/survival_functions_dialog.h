#pragma once

namespace trialsim {

struct TrialDesign;
class DialogLayer;

/// Runs the survival functions dialog: the baseline (control group) curve by
/// its intervals, right cutpoints and survival probabilities; the alternative
/// (treatment group) by its intervals and cutpoints and then either its
/// survival probabilities or piecewise constant hazard ratios to the
/// baseline, as the radio choice says. At most 20 intervals per curve. Its OK
/// sets `survival_complete`.
void edit_survival_functions(TrialDesign& design, DialogLayer& layer);

} // namespace trialsim
