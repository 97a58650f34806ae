#pragma once
// Whether a design can run: every input category, the design options
// included, holds what its OK accepted. Every command that runs a design (a
// simulation, a power curve, a sample size, a design file in the batch tool
// or a sweep) asks this one question.

namespace trialsim {

struct TrialDesign;

/// True when every category's completeness flag is set.
bool design_complete(const TrialDesign& design);

} // namespace trialsim
