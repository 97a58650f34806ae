#pragma once
// Weighted logrank statistics of the beta family at one analysis: each event
// is weighted by S^rho (1 - S)^tau, with S the pooled survival estimate just
// after the event.

#include "design/trial_design.h"
#include "engine/analysis_set.h"

namespace trialsim {

struct LogrankResult {
    StatisticArray z_values{};            // [1..L] standardised statistics
    StatisticArray statistic_variances{}; // [1..L] variance sums of the numerators
    int event_count = 0;                  // events in the set
};

/// For statistics j = 1..L, over the events of the sorted `set` in order
/// (risk set of entry i: entries i..count, g subjects of whom e treated):
///   S <- S g / (g + 1)   (product-limit factor with one added to g, S0 = 1)
///   U(j) += S^rho(j) (1 - S)^tau(j) (x - e / g)
///   V(j) += S^(2 rho(j)) (1 - S)^(2 tau(j)) (g - e) e / g^2
/// and Z(j) = -U(j) / sqrt(V(j)), positive when the treatment group has fewer
/// events than expected. All in single precision. Without events Z and V are
/// 0; a V of 0 with events (every event met a risk set of one group only)
/// gives Z = 0, a statistic that cannot cross any boundary.
void weighted_logrank_statistics(const AnalysisSet& set, int L, const StatisticArray& rho, const StatisticArray& tau,
                                 LogrankResult& result);

} // namespace trialsim
