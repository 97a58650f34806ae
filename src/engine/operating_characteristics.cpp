/*
 * Adds one replicate's outcome to the run's tallies, statistic by statistic. Each analysis is
 * counted up to the one where the statistic stopped, or up to the replicate's last analysis if it
 * never stopped. The sums behind the means grow only where the analysis set had subjects. add_stop
 * then records the stopping analysis's reason and sizes.
 */
#include "engine/operating_characteristics.h"

#include "engine/replicate.h"

namespace trialsim {

namespace {

void add_stop(const ReplicateOutcome& outcome, int i, StatisticTally& statistic)
{
    const int k = outcome.stop_analysis[static_cast<std::size_t>(i)];
    // A zero stop analysis means the statistic never stopped, so nothing is added at stop.
    if (k == 0) return;
    const auto at = static_cast<std::size_t>(k);
    AnalysisTally& analysis = statistic.analyses[at];
    switch (outcome.stop_reason[static_cast<std::size_t>(i)]) {
    case StopReason::rejected_upper: ++analysis.rejected_upper; break;
    case StopReason::rejected_lower: ++analysis.rejected_lower; break;
    case StopReason::futility: ++analysis.stopped_futility; break;
    // These reasons add no rejection or futility count, but they still add subjects, events and
    // stop time below.
    case StopReason::running:
    case StopReason::final_analysis: break;
    }
    statistic.subjects_at_stop += outcome.subjects[at];
    statistic.events_at_stop += outcome.events[at];
    statistic.stop_time_sum += static_cast<double>(outcome.stop_time[static_cast<std::size_t>(i)]);
}

} // namespace

void add_replicate(const ReplicateOutcome& outcome, int num_statistics, OperatingCharacteristics& tally)
{
    for (int i = 1; i <= num_statistics; ++i) {
        StatisticTally& statistic = tally.statistics[static_cast<std::size_t>(i)];
        const int stop = outcome.stop_analysis[static_cast<std::size_t>(i)];
        const int last = stop != 0 ? stop : outcome.last_analysis;
        for (int k = 1; k <= last; ++k) {
            const auto at = static_cast<std::size_t>(k);
            AnalysisTally& analysis = statistic.analyses[at];
            ++analysis.running;
            // An empty analysis set still counts as running but adds nothing to the sums.
            if (outcome.subjects[at] == 0) continue;
            ++analysis.evaluated;
            analysis.boundary_sum += static_cast<double>(outcome.boundary[static_cast<std::size_t>(i)][at]);
            analysis.information_sum += static_cast<double>(outcome.information[static_cast<std::size_t>(i)][at]);
            analysis.events_sum += outcome.events[at];
            analysis.subjects_sum += outcome.subjects[at];
        }
        add_stop(outcome, i, statistic);
    }
}

} // namespace trialsim
