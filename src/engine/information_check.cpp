/*
 * Compares, per statistic, the mean observed information at the last analysis with its null
 * variance, and lists those that are off by more than information_gap_share.
 */
#include "engine/information_check.h"

#include <cmath>
#include <cstddef>

namespace trialsim {

std::vector<InformationGap> information_gaps(const SimulationResults& results)
{
    std::vector<InformationGap> gaps;
    if (!results.simulated) return gaps;
    const TrialDesign& design = results.design;
    const auto last = static_cast<std::size_t>(design.num_analyses);
    for (int i = 1; i <= design.num_statistics; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const AnalysisTally& tally = results.tally.statistics[at].analyses[last];
        const double null_variance = results.null_variances[at][last];
        // A null variance that is zero, negative or NaN fails this test, and its statistic is
        // skipped.
        if (tally.evaluated == 0 || !(null_variance > 0)) continue;
        const double observed = tally.information_sum / tally.evaluated;
        // With a null variance of 100, means of 89 or 111 are listed and 91 is not.
        if (std::abs(observed - null_variance) > information_gap_share * null_variance)
            gaps.push_back({i, observed, null_variance});
    }
    return gaps;
}

} // namespace trialsim
