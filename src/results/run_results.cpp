/*
 * Builds the RunResults of a finished simulation from its design and tallies, and compares a
 * results file's design block with the block a design would write. Design arrays and tallies are
 * indexed from 1 (analysis k, statistic i), while the output vectors start at 0. Every rate and
 * mean goes through ratio, so a zero count gives an empty value instead of a division by zero.
 * Analysis times are worked out first, because each statistic's analyses take their time from
 * them.
 */
#include "results/run_results.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "design/design_file_values.h"
#include "design/values_that_ran.h"
#include "engine/simulation_results.h"
#include "results/program_version.h"

namespace trialsim {

namespace {

// Empty when the denominator is 0; otherwise, for example, 45 rejections over 100 simulations
// gives 0.45.
std::optional<double> ratio(double numerator, std::int64_t denominator)
{
    if (denominator == 0) return std::nullopt;
    return numerator / static_cast<double>(denominator);
}

// Choices are kept as integers, and entry texts as text_that_ran gives them for the design, in the
// order design_file_values lists them.
std::vector<DesignFileSetting> design_settings(const TrialDesign& design)
{
    std::vector<DesignFileSetting> settings;
    for (const DesignFileValue& entry : design_file_values(design)) {
        DesignFileSetting setting{std::string(category_name(entry.category)), std::string(entry.key), 0};
        if (const int* choice = std::get_if<int>(&entry.value))
            setting.value = *choice;
        else
            setting.value = text_that_ran(design, entry.key, std::get<std::string_view>(entry.value));
        settings.push_back(std::move(setting));
    }
    return settings;
}

// Cumulative power divides rejections over all analyses so far by the simulations. The means
// divide by `evaluated`, so they are empty when no replicate evaluated the statistic.
// null_variance is always set, but information_ratio only when a mean information exists and the
// null variance is positive.
AnalysisResults analysis_results(const AnalysisTally& tally, float time, float null_variance, int rejections_so_far,
                                 int num_simulations)
{
    AnalysisResults analysis;
    analysis.time = time;
    analysis.running = tally.running;
    analysis.evaluated = tally.evaluated;
    analysis.rejected_upper = tally.rejected_upper;
    analysis.rejected_lower = tally.rejected_lower;
    analysis.stopped_futility = tally.stopped_futility;
    analysis.cumulative_power = ratio(rejections_so_far, num_simulations);
    analysis.mean_boundary = ratio(tally.boundary_sum, tally.evaluated);
    analysis.mean_information = ratio(tally.information_sum, tally.evaluated);
    analysis.mean_events = ratio(static_cast<double>(tally.events_sum), tally.evaluated);
    analysis.mean_subjects = ratio(static_cast<double>(tally.subjects_sum), tally.evaluated);
    analysis.null_variance = null_variance;
    if (analysis.mean_information && null_variance > 0)
        analysis.information_ratio = *analysis.mean_information / null_variance;
    return analysis;
}

// The quantile of R's default (type 7): linear between the order statistics.
double quantile(const std::vector<float>& sorted, double p)
{
    const double h = (static_cast<double>(sorted.size()) - 1.0) * p;
    const auto below = static_cast<std::size_t>(std::floor(h));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (h - static_cast<double>(below)) * (double(sorted[above]) - double(sorted[below]));
}

// k is 1-based into the design's arrays and look_times. With no times, only the event count and
// any latest time are set, which keeps quantile away from an empty vector.
EventLookResults event_look(const SimulationResults& results, int k)
{
    const TrialDesign& design = results.design;
    const auto at = static_cast<std::size_t>(k);
    EventLookResults look;
    look.event_count = static_cast<int>(design.analysis_events[at]);
    if (design.latest_times_given == 1) look.latest_time = design.latest_analysis_times[at];
    const std::vector<float>& times = results.look_times[at];
    if (times.empty()) return look;
    double sum = 0; // in replicate order, whatever the threads
    for (const float t : times) sum += t;
    const auto replicates = static_cast<std::int64_t>(times.size());
    look.mean_time = ratio(sum, replicates);
    std::vector<float> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    look.time_quartile1 = quantile(sorted, 0.25);
    look.time_median = quantile(sorted, 0.5);
    look.time_quartile3 = quantile(sorted, 0.75);
    look.mean_events = ratio(static_cast<double>(results.look_events_sum[at]), replicates);
    return look;
}

// The time each analysis is shown at: the design's, or for analyses at
// numbers of events their mean time (the design's when none was simulated).
std::vector<float> shown_times(const SimulationResults& results)
{
    const TrialDesign& design = results.design;
    std::vector<float> times;
    for (int k = 1; k <= design.num_analyses; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const bool averaged = design.event_driven == 1 && !results.look_times[at].empty();
        times.push_back(averaged ? static_cast<float>(*event_look(results, k).mean_time) : design.analysis_times[at]);
    }
    return times;
}

// i is 1-based into the tallies, rho and tau, while `times` is 0-based, hence k - 1. `rejections`
// builds up across analyses, so each analysis's cumulative power counts every rejection through
// it. power_se exists only with a power: 0.8 over 100 simulations gives sqrt(0.8 × 0.2 / 100) =
// 0.04.
StatisticResults statistic_results(const SimulationResults& results, int i, const std::vector<float>& times)
{
    const TrialDesign& design = results.design;
    const StatisticTally& tally = results.tally.statistics[static_cast<std::size_t>(i)];
    const int num_simulations = design.num_simulations;
    StatisticResults statistic;
    statistic.rho = design.rho[static_cast<std::size_t>(i)];
    statistic.tau = design.tau[static_cast<std::size_t>(i)];
    int rejections = 0;
    for (int k = 1; k <= design.num_analyses; ++k) {
        const AnalysisTally& analysis = tally.analyses[static_cast<std::size_t>(k)];
        rejections += analysis.rejected_upper + analysis.rejected_lower;
        const float null_variance = results.null_variances[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
        statistic.analyses.push_back(analysis_results(analysis, times[static_cast<std::size_t>(k - 1)], null_variance,
                                                      rejections, num_simulations));
    }
    statistic.power = ratio(rejections, num_simulations);
    if (statistic.power) statistic.power_se = std::sqrt(*statistic.power * (1.0 - *statistic.power) / num_simulations);
    statistic.average_stopping_time = ratio(tally.stop_time_sum, num_simulations);
    statistic.expected_subjects_at_stop = ratio(static_cast<double>(tally.subjects_at_stop), num_simulations);
    statistic.expected_events_at_stop = ratio(static_cast<double>(tally.events_at_stop), num_simulations);
    return statistic;
}

} // namespace

// futility_boundary is filled only when futility_flag exceeds 1.5, and event_looks only when
// event_driven is 1, one entry per analysis in either case.
RunResults summarize_run(const SimulationResults& results)
{
    const TrialDesign& design = results.design;
    RunResults run;
    run.program_version = std::string(program_version());
    run.design = design_settings(design);
    run.seed = design.seed;
    run.stream_start = results.stream_start;
    run.num_simulations = design.num_simulations;
    run.sample_size = results.sample_size;
    run.num_sides = design.num_sides;
    run.method = design.boundary_method;
    run.analysis_times = shown_times(results);
    for (int k = 1; k <= design.num_analyses; ++k) {
        if (design.futility_flag > 1.5f)
            run.futility_boundary.push_back(design.futility_boundary[static_cast<std::size_t>(k)]);
        if (design.event_driven == 1) run.event_looks.push_back(event_look(results, k));
    }
    for (int i = 1; i <= design.num_statistics; ++i)
        run.statistics.push_back(statistic_results(results, i, run.analysis_times));
    return run;
}

// An integer choice gives its decimal text, for example 3 gives "3".
std::string setting_text(const std::variant<int, std::string>& value)
{
    if (const int* choice = std::get_if<int>(&value)) return std::to_string(*choice);
    return std::get<std::string>(value);
}

// A different number of settings gives a difference with empty texts. Otherwise settings are
// compared by position on section, key and text, so the int 3 and the text "3" match, while the
// same settings in another order do not. Returns the first difference found, or nothing when every
// setting matches.
std::optional<DesignBlockDifference> design_block_difference(const RunResults& results, const TrialDesign& design)
{
    const std::vector<DesignFileSetting> expected = design_settings(design);
    if (expected.size() != results.design.size()) return DesignBlockDifference{};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DesignFileSetting& found = results.design[i];
        const std::string text = setting_text(expected[i].value);
        if (found.section != expected[i].section || found.key != expected[i].key || setting_text(found.value) != text)
            return DesignBlockDifference{expected[i].key, text, setting_text(found.value)};
    }
    return std::nullopt;
}

} // namespace trialsim
