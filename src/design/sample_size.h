#pragma once
// The number of subjects a design accrues, and its limit, in one place for
// the dialogs' checks, design files, the run, sweeps and the size search.

#include "design/trial_design.h"

namespace trialsim {

/// The subjects that accrue at `rate` over `period`: the whole part of their
/// product in single precision, or largest_sample_size + 1 for any product
/// above the limit (compared in floating point first, so that no huge or
/// undefined product is converted).
int accrued_subjects(float rate, float period);

/// The design's sample size: accrued_subjects of its accrual rate and period.
int design_sample_size(const TrialDesign& design);

} // namespace trialsim
