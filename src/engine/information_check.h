#pragma once
// Whether the information scale fits what the replicates observed: the mean
// observed information of a statistic at the last analysis against its null
// variance there. Under the alternative they differ by design (other event
// rates, crossover); a large gap under the null says the scale is off, and
// either way the boundaries, found on the scale, spend the type I error at
// other fractions than the replicates reach.

#include <vector>

#include "engine/simulation_results.h"

namespace trialsim {

/// The share by which observed and null information may differ unremarked.
inline constexpr double information_gap_share = 0.10;

struct InformationGap {
    int statistic = 0;
    double observed = 0;      // mean observed information at the last analysis
    double null_variance = 0; // the null variance there
};

/// The statistics whose mean observed information at the last analysis (over
/// the replicates that evaluated them there) differs from their null variance
/// there by more than information_gap_share of it, in statistic order.
std::vector<InformationGap> information_gaps(const SimulationResults& results);

} // namespace trialsim
