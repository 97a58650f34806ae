#pragma once
// What a run settles before its replicates: the asymptotic null variances of
// every statistic (the information scale), the final boundary of the
// Haybittle-type method, the default smallest and largest variances, and a b
// large enough for the Siegmund use function.

#include "design/trial_design.h"

namespace trialsim {

struct VarianceCurves;
class MessageSink;
class RunObserver;

/// For each statistic in order: its null variances at `times` (the analysis
/// times, or the expected times of an event-driven design's counts), under
/// method 3 the search for its final boundary (raising boundary_b by 0.1 while
/// the search fails), and the defaults variance_min = V(1) / 2 and
/// variance_max = V(K) in place of values at or below 1.0E-8; then the
/// statistic as prepared goes to `observer`. Then, for the Siegmund use
/// function, the check that raises boundary_b until the approximate error of
/// the repeated test is at most the type I error. The raises are messages to
/// `observer`. Writes the design's working storage (boundary_b,
/// upper_boundary, cumulative_error[K], variance_min, variance_max).
void prepare_boundaries(TrialDesign& design, int method, int num_analyses, const AnalysisArray& times,
                        const VarianceCurves& curves, RunObserver& observer);

/// The largest ln(variance_max / variance_min) over statistics 1..m, at least
/// 0; a ratio whose logarithm is not a number does not count.
float widest_log_variance_range(const StatisticArray& variance_min, const StatisticArray& variance_max,
                                int num_statistics);

/// The defaults of a statistic's smallest and largest variance: a value at or
/// below 1.0E-8 becomes half the first null variance and the last one.
void fill_variance_defaults(float& variance_min, float& variance_max, float first_variance, float last_variance);

/// The Haybittle-type b of a run: with every boundary b and the whole type I
/// error spent by the last analysis (cumulative_error[K] = type1_error),
/// search_boundary finds the last boundary from `information`; while it fails,
/// b is raised by 0.1 (a b_too_small message each time), up to 10. Leaves
/// upper_boundary[1..K] as the last search left it. False when even b = 10
/// fails, which a haybittle_b_limit message says.
bool settle_haybittle_b(float& b, int num_analyses, const AnalysisArray& information, float type1_error, int num_sides,
                        AnalysisArray& cumulative_error, AnalysisArray& upper_boundary, MessageSink& messages);

/// The b of the Siegmund use function in a run: below 0.001 it becomes 3
/// (siegmund_b_reset); then, while the approximate error of the repeated test
/// (b - 1/b) phi(b) L + 4 phi(b) / b exceeds the type I error, with L the
/// widest ln(variance_max / variance_min) of the statistics, b is raised by 0.1
/// (siegmund_b_increase). An L that is not finite leaves b as it is, with a
/// siegmund_range_not_finite message.
void settle_siegmund_b(float& b, float type1_error, float widest_log_range, MessageSink& messages);

} // namespace trialsim
