#pragma once
// The number of subjects a design accrues, and its limit, in one place for
// the dialogs' checks, design files, the run, sweeps and the size search.

#include "design/trial_design.h"

namespace trialsim {

/// The whole part of `subjects`, or largest_sample_size + 1 for any number
/// above the limit (compared in floating point first, so that no huge or
/// undefined number is converted).
int whole_subjects(float subjects);

/// The subjects that accrue at `rate` over `period`: whole_subjects of their
/// product in single precision.
int accrued_subjects(float rate, float period);

/// The design's sample size: whole_subjects of its accrual pieces' subjects
/// when it has pieces, else accrued_subjects of its accrual rate and period.
int design_sample_size(const TrialDesign& design);

} // namespace trialsim
