#pragma once
// A run works out a few values from the design's information and keeps them
// for the next run: the bounds of the null variances typed as 0 and a b it
// had to raise (Haybittle type, Siegmund). A second run of the same design
// starts from them. Design options that change the information (the
// allocation, accrual in pieces, analyses at numbers of events) make them
// values of another design: they are forgotten, as confirming the test
// statistics and the boundaries again would forget them, so that the next
// run is the run of the design as a design file gives it.

namespace trialsim {

struct TrialDesign;

/// Whether the design options of `a` and `b` differ in some entry text.
bool design_options_differ(const TrialDesign& a, const TrialDesign& b);

/// Reads variance_min, variance_max and the b of the boundary method in use
/// back from the entry texts of `confirmed` (the texts their categories were
/// last confirmed with) into `design`, numbers only; a category not complete
/// is left alone, since its OK will read its texts before any run.
void forget_worked_out_values(TrialDesign& design, const TrialDesign& confirmed);

} // namespace trialsim
