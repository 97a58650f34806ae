#pragma once
// The JSON document of `trialsim-batch size --json`: what the search found,
// the fit it read it from, and every point it simulated.

#include <optional>
#include <string>
#include <vector>

#include "sweep/sample_size_search.h"

namespace trialsim {

inline constexpr int size_format_version = 1;

/// A value of the varied key: its text in the design file and, for the
/// accrual keys, the sample size it gives.
struct SizedValue {
    std::string text;
    double value = 0;
    std::optional<int> sample_size;
};

struct SizeDocument {
    double target_power = 0;
    int statistic = 1;
    std::string over;        // the varied key
    std::string quantity;    // "sample_size", "final_analysis_time" or "final_analysis_events": the fit's value
    std::string status;      // "found", "smallest_reaches", "largest_falls_short", "no_rise"
    int num_simulations = 0; // per point
    std::optional<SizedValue> answer;
    std::optional<SizedValue> lower; // 95% interval
    std::optional<SizedValue> upper;
    std::optional<double> power; // fitted, at the answer
    std::optional<double> power_se;
    std::optional<double> events; // expected events at the stop, at the answer
    std::optional<double> wanted_width;
    std::optional<long long> simulations_for_width;
    ProbitFit fit;
    std::vector<SearchPoint> points;
    std::vector<int> point_seeds; // [number]
};

std::string size_document_text(const SizeDocument& document);

} // namespace trialsim
