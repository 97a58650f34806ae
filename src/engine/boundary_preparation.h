#pragma once
// What a run settles before its replicates: the asymptotic null variances of
// every statistic (the information scale), the final boundary of the
// Haybittle-type method, the default smallest and largest variances, and a b
// large enough for the Siegmund use function.

namespace trialsim {

struct TrialDesign;
struct SimulationReport;
struct VarianceCurves;
class RunMessages;

/// For each statistic in order: its null variances at the analyses, under
/// method 3 the search for its final boundary (raising boundary_b by 0.1 while
/// the search fails), its variance lines, and the defaults variance_min =
/// V(1) / 2 and variance_max = V(K) in place of values at or below 1.0E-8.
/// Then, for the Siegmund use function, the check that raises boundary_b until
/// the approximate error of the repeated test is at most the type I error.
/// Writes the design's working storage (boundary_b, upper_boundary,
/// cumulative_error[K], variance_min, variance_max).
void prepare_boundaries(TrialDesign& design, int method, int num_analyses, const VarianceCurves& curves,
                        SimulationReport& report, RunMessages& messages);

} // namespace trialsim
