#pragma once
// Designs the benchmarks run, as their dialogs would leave them once confirmed.

#include "design/trial_design.h"

namespace trialsim::bench {

/// The sample design: 900 subjects, 9 analyses, 2 statistics, Siegmund use function.
TrialDesign default_design(int num_simulations);

/// The largest design: 7000 subjects, 12 analyses, 5 statistics with different
/// rho and tau, O'Brien-Fleming use function.
TrialDesign large_design(int num_simulations);

/// The largest design with one statistic, the logrank: what most users simulate.
TrialDesign large_logrank_design(int num_simulations);

/// A design under the null hypothesis with twelve yearly looks (200 subjects,
/// four statistics, O'Brien-Fleming use function): follow-up ends by year 11,
/// so the last looks add no information and the boundary guard checks them.
TrialDesign null_twelve_years_design(int num_simulations);

/// The largest logrank design with its analyses at numbers of events: the
/// counts expected by its analysis times, so that the looks fall where the
/// calendar design's do and the two compare the cost of the event-driven
/// looks alone.
TrialDesign large_logrank_event_design(int num_simulations);

/// The largest logrank design with `subjects` subjects instead of 7000: the
/// same accrual period (3.5 years), looks and curves, the accrual rate raised
/// to the nearest single-precision rate that gives exactly that many.
TrialDesign logrank_design_of_size(int subjects, int num_simulations);

/// logrank_design_of_size under the null hypothesis (the treatment curve is
/// the control curve): every replicate goes through its twelve looks, where
/// under the alternative the larger trials stop at the first looks.
TrialDesign null_logrank_design_of_size(int subjects, int num_simulations);

} // namespace trialsim::bench
