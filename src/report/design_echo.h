#pragma once
// The opening section of every simulation report: the trial design as the
// run will use it, one category after the other.

namespace trialsim {

struct SimulationReport;
struct TrialDesign;

/// Appends the echo of `design` at the report's next lines (line 1 after
/// begin_report): seed, analyses and their times, the statistics' rho and tau,
/// accrual, type I error and sides, the baseline and alternative survival
/// curves, both censoring curves, the drop-in and drop-out rates and, for the
/// use-function method, the use function (with b for Siegmund's).
void write_design_echo(SimulationReport& report, const TrialDesign& design);

} // namespace trialsim
