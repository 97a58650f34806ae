#pragma once

namespace trialsim {

struct TrialDesign;
class DialogLayer;

/// Runs the interim analysis dialog: number and times of the analyses,
/// accrual period and rate, type I error, number of sides, seed and number of
/// simulations. Its OK sets `interim_complete`.
void edit_interim_analysis(TrialDesign& design, DialogLayer& layer);

} // namespace trialsim
