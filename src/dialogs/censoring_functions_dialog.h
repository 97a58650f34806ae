#pragma once

namespace trialsim {

struct TrialDesign;
class DialogLayer;

/// Runs the censoring distributions dialog: one piecewise exponential
/// censoring curve per group (number of intervals, at most 20; right
/// cutpoints; survival probabilities), control group first. Its OK sets
/// `censoring_complete`.
void edit_censoring_functions(TrialDesign& design, DialogLayer& layer);

} // namespace trialsim
