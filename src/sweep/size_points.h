#pragma once
// The designs of a sample-size search's points: the key searched over, the
// text it gets for a value, and each point's own seed.
//
// The accrual keys are searched by the sample size they give with the other
// accrual key held fixed; analysis_times by its final time, the earlier times
// held; analysis_events (analyses at numbers of events) by the count of the
// last analysis, the earlier counts held or, asked, kept at their fractions
// of the last. Other keys are refused: the power
// does not rise steadily with them.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design/sample_size.h"
#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "sweep/variation.h"

namespace trialsim {

/// What a search varies through its key.
enum class SizeQuantity {
    sample_size,  // accrual_rate or accrual_period, the other held
    final_time,   // analysis_times: the final analysis time
    final_events, // analysis_events: the count of the last analysis, a whole number
};

struct SizeKey {
    VariedKey key;
    SizeQuantity quantity = SizeQuantity::sample_size;
    std::string fixed_name; // the accrual key held fixed
    float fixed = 0;
    std::vector<std::string> earlier_values; // analysis_times, analysis_events: the texts before the last one
    /// analysis_events with the earlier counts kept as fractions of the last:
    /// count k / last count for each earlier analysis; empty when they are held.
    std::vector<double> earlier_fractions;
};

/// The earlier counts for a last count of `last` at `fractions` of it: each
/// fraction times `last` rounded to the nearest whole number (halves up), at
/// least one above the count before it. Empty when they would reach `last`.
std::vector<long> counts_at_fractions(const std::vector<double>& fractions, long last);

/// The key named by `name` for the design, or the line that refuses it.
std::variant<SizeKey, std::string> find_size_key(std::string_view name, const TrialDesign& design,
                                                 const DesignFileContents& base);

/// Seeds closer than 16 share their stream; the points' seeds are this far apart.
inline constexpr int point_seed_stride = 1000;

/// Point `number`'s seed: the design's, then point_seed_stride apart, away
/// from 0 (towards it for seeds near the ends of the integers).
int point_seed(int seed, int number);

/// A design whose key has the text for one value, confirmed and ready to be simulated.
struct SizedDesign {
    std::string value; // the key's text
    TrialDesign design;
    int sample_size = 0;
};

/// The design at `value` (a sample size for the accrual keys, given by the
/// shortest text of the key that yields it exactly; the final time to 6
/// significant digits; the last event count as a whole number); none when no
/// text gives it.
std::optional<SizedDesign> size_point_design(const DesignFileContents& base, const SizeKey& key, double value);

/// "%.*g" of the value.
std::string significant_text(double value, int digits);

} // namespace trialsim
