/*
 * Checks each number in a run's results against its allowed range, in a fixed order. The order is:
 * run fields, analysis times, futility boundary, each statistic with its analyses, then each event
 * look. The first value out of range throws OutOfRange with a line that names its path and range.
 * value_out_of_range catches it and returns that line, or returns an empty string when every value
 * passes.
 */
#include "results/results_ranges.h"

#include <cmath>
#include <limits>
#include <optional>

#include "results/real_text.h"

namespace trialsim {

namespace {

// Infinity as a bound leaves the range open on that side, and check words such ranges differently.
constexpr double unbounded = std::numeric_limits<double>::infinity();

// The first value outside its range ends the check at once.
struct OutOfRange {
    std::string line;
};

void check(double value, double low, double high, const std::string& path)
{
    // A value that is not finite always fails, even against a range open on both sides.
    if (std::isfinite(value) && value >= low && value <= high) return;
    std::string range = shortest_text(low) + " to " + shortest_text(high);
    // Both bounds finite gives "0 to 100", an open top gives "0 or more", and an open bottom
    // overrides both with "a finite number". For example, running 120 with 100 simulations yields
    // "field 'statistics[0].analyses[2].running' is 120, outside 0 to 100".
    if (high == unbounded) range = shortest_text(low) + " or more";
    if (low == -unbounded) range = "a finite number";
    throw OutOfRange{"field '" + path + "' is " + shortest_text(value) + ", outside " + range};
}

void check(const std::optional<double>& value, double low, double high, const std::string& path)
{
    // An absent optional passes, since nothing was averaged for it.
    if (value) check(*value, low, high, path);
}

// Paths use zero-based indexes, so analyses[0] is analysis 1 in the CSV numbering.
std::string at(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

void check_analysis(const AnalysisResults& analysis, double simulations, const std::string& path)
{
    check(analysis.time, 0, unbounded, path + ".time");
    check(analysis.running, 0, simulations, path + ".running");
    // The counts of one analysis are bounded by the replicates still running there, which is in
    // turn bounded by the number of simulations.
    check(analysis.evaluated, 0, analysis.running, path + ".evaluated");
    check(analysis.rejected_upper, 0, analysis.running, path + ".rejected_upper");
    check(analysis.rejected_lower, 0, analysis.running, path + ".rejected_lower");
    check(analysis.stopped_futility, 0, analysis.running, path + ".stopped_futility");
    check(analysis.cumulative_power, 0, 1, path + ".cumulative_power");
    check(analysis.mean_boundary, -unbounded, unbounded, path + ".mean_boundary");
    check(analysis.mean_information, 0, unbounded, path + ".mean_information");
    check(analysis.mean_events, 0, unbounded, path + ".mean_events");
    check(analysis.mean_subjects, 0, unbounded, path + ".mean_subjects");
    check(analysis.null_variance, 0, unbounded, path + ".null_variance");
    check(analysis.information_ratio, 0, unbounded, path + ".information_ratio");
}

void check_statistic(const StatisticResults& statistic, double simulations, const std::string& path)
{
    check(statistic.rho, -unbounded, unbounded, path + ".rho");
    check(statistic.tau, -unbounded, unbounded, path + ".tau");
    check(statistic.power, 0, 1, path + ".power");
    check(statistic.power_se, 0, 1, path + ".power_se");
    check(statistic.average_stopping_time, 0, unbounded, path + ".average_stopping_time");
    check(statistic.expected_subjects_at_stop, 0, unbounded, path + ".expected_subjects_at_stop");
    check(statistic.expected_events_at_stop, 0, unbounded, path + ".expected_events_at_stop");
    for (std::size_t k = 0; k < statistic.analyses.size(); ++k)
        check_analysis(statistic.analyses[k], simulations, at(path + ".analyses", k));
}

void check_event_look(const EventLookResults& look, const std::string& path)
{
    // A look must be at one event or more.
    check(look.event_count, 1, unbounded, path + ".event_count");
    if (look.latest_time) check(*look.latest_time, 0, unbounded, path + ".latest_time");
    check(look.mean_time, 0, unbounded, path + ".mean_time");
    check(look.time_quartile1, 0, unbounded, path + ".time_quartile1");
    check(look.time_median, 0, unbounded, path + ".time_median");
    check(look.time_quartile3, 0, unbounded, path + ".time_quartile3");
    check(look.mean_events, 0, unbounded, path + ".mean_events");
}

void check_run(const RunResults& results)
{
    check(results.num_simulations, 0, unbounded, "num_simulations");
    check(results.sample_size, 0, unbounded, "sample_size");
    check(results.num_sides, 1, 2, "num_sides");
    check(results.method, 1, 4, "method");
    for (std::size_t k = 0; k < results.analysis_times.size(); ++k)
        check(results.analysis_times[k], 0, unbounded, at("analysis_times", k));
    for (std::size_t k = 0; k < results.futility_boundary.size(); ++k)
        check(results.futility_boundary[k], -unbounded, unbounded, at("futility_boundary", k));
    // Converted once to double so it can serve as the upper bound for the running count of each
    // analysis.
    const double simulations = results.num_simulations;
    for (std::size_t s = 0; s < results.statistics.size(); ++s)
        check_statistic(results.statistics[s], simulations, at("statistics", s));
    for (std::size_t k = 0; k < results.event_looks.size(); ++k)
        check_event_look(results.event_looks[k], at("event_looks", k));
}

} // namespace

std::string value_out_of_range(const RunResults& results)
{
    // The exception only carries the message out of the nested checks; OutOfRange does not leave
    // this function.
    try {
        check_run(results);
    } catch (const OutOfRange& out) {
        return out.line;
    }
    return {};
}

} // namespace trialsim
