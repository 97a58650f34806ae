#pragma once

namespace trialsim {

struct TrialDesign;
class DialogLayer;

/// Runs the test statistics dialog: the number m of statistics (at most 5),
/// and their rho, tau, smallest and maximum variances, m values each. Its OK
/// sets `statistics_complete`.
void edit_test_statistics(TrialDesign& design, DialogLayer& layer);

} // namespace trialsim
