#pragma once
// The results of a run as the results files hold them: the run's facts, the
// design it simulated, and per statistic its power and what happened at each
// analysis. Counts are integers; rates and means are computed here once, in
// double precision from the counts and sums, so that every file says the same.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "numerics/subtractive_generator.h"

namespace trialsim {

struct SimulationResults;
struct TrialDesign;

/// Results file layout version; raised whenever a field changes meaning or
/// goes away (new fields leave it).
inline constexpr int results_format_version = 1;
inline constexpr std::string_view results_format_tag = "trialsim-results";

/// One statistic at one analysis (its time as RunResults::analysis_times). A mean is empty when no replicate
/// evaluated the statistic there.
struct AnalysisResults {
    float time = 0;
    int running = 0;                        // replicates that reached the analysis with the statistic still running
    int evaluated = 0;                      // of those, the ones whose analysis set had subjects
    int rejected_upper = 0;                 // Z >= B
    int rejected_lower = 0;                 // two sides and Z <= -B
    int stopped_futility = 0;               // before the last analysis only; 0 at it
    std::optional<double> cumulative_power; // rejections up to and including this analysis / simulations
    std::optional<double> mean_boundary;    // B
    std::optional<double> mean_information; // the statistic's observed variance
    std::optional<double> mean_events;      // events in the analysis set
    std::optional<double> mean_subjects;    // subjects in the analysis set
    /// The information scale: the statistic's null variance at the analysis
    /// (empty in a file written before it was kept), and mean_information
    /// over it.
    std::optional<double> null_variance;
    std::optional<double> information_ratio;
};

/// One statistic. The ratios are empty when there were no simulations.
struct StatisticResults {
    float rho = 0;
    float tau = 0;
    std::optional<double> power;                     // rejections / simulations
    std::optional<double> power_se;                  // sqrt(power (1 - power) / simulations)
    std::optional<double> average_stopping_time;     // the analysis time at the stop, averaged
    std::optional<double> expected_subjects_at_stop; // the analysis set's subjects where it stopped, averaged
    std::optional<double> expected_events_at_stop;
    std::vector<AnalysisResults> analyses; // [0] is analysis 1
};

/// One analysis of a design whose analyses are at numbers of events, over
/// every replicate done (whether or not its statistics still ran there).
/// The times are empty when no replicate was done.
struct EventLookResults {
    int event_count = 0;                  // the count the analysis waits for
    std::optional<float> latest_time;     // when the design gives one
    std::optional<double> mean_time;      // the calendar time of the analysis, averaged
    std::optional<double> time_quartile1; // its quartiles (R's default quantiles, type 7)
    std::optional<double> time_median;
    std::optional<double> time_quartile3;
    std::optional<double> mean_events; // events seen by then (fewer where the count was not reached)
};

/// A design-file value: a choice (integer) or an entry text.
struct DesignFileSetting {
    std::string section;
    std::string key;
    std::variant<int, std::string> value;
};

struct RunResults {
    std::string program_version;
    std::vector<DesignFileSetting> design; // as the design file of the run reads
    int seed = 0;                          // the seed the run started from
    /// The generator as the run found it when an earlier run had seeded it;
    /// empty when the run started the stream at `seed`.
    std::optional<SubtractiveGenerator> stream_start;
    int num_simulations = 0;
    int sample_size = 0;
    int num_sides = 0;
    int method = 0;
    /// The design's analysis times; for analyses at numbers of events the
    /// mean calendar time of each (the design's times without replicates).
    std::vector<float> analysis_times;
    std::vector<float> futility_boundary;      // empty without a futility stop
    std::vector<StatisticResults> statistics;  // [0] is statistic 1
    std::vector<EventLookResults> event_looks; // [0] is analysis 1; empty for analyses at calendar times
};

/// The results of a run that simulated its design (`simulated` set).
RunResults summarize_run(const SimulationResults& results);

/// The text of a design block's setting: a choice's number, or the entry text.
std::string setting_text(const std::variant<int, std::string>& value);

/// The first setting in which a results file's design block differs from the
/// block a run of `design` (confirmed) writes: its key (empty when the blocks
/// hold other keys, or as many) with the two texts.
struct DesignBlockDifference {
    std::string key;
    std::string in_design;
    std::string in_results;
};
std::optional<DesignBlockDifference> design_block_difference(const RunResults& results, const TrialDesign& design);

} // namespace trialsim
