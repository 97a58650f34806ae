#pragma once
// A whole sample-size search of one design, as `trialsim-batch size` and the
// desktop program's "Run > Sample Size..." run it: the request checked, the
// key and range planned from the design, every point simulated from its own
// seed, and the answer rounded as it is given. Facts only; size_wording.h
// words them.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "design_files/design_file.h"
#include "sweep/sample_size_search.h"
#include "sweep/size_document.h"
#include "sweep/size_points.h"

namespace trialsim {

class DiagnosticSink;
struct TrialDesign;

/// What to search for; the options of `trialsim-batch size`, with its defaults.
struct SizeRequest {
    double target = 0; // the power to reach
    int statistic = 1; // numbered from 1
    std::string over = "accrual_rate";
    std::optional<double> smallest_value; // --min
    std::optional<double> largest_value;  // --max
    std::optional<double> width;          // of the interval to say the simulations for
    /// --keep-fractions: with analysis_events, the earlier counts move with the
    /// last at their fractions of it instead of staying where they are.
    bool keep_fractions = false;
};

/// Without --max, the final analysis time goes up to this many times the design's.
inline constexpr double longest_time_factor = 16;

/// The fewest simulations per point (the design's num_simulations) a search
/// takes. Its 95% interval reads each point's rejections as a binomial count
/// about the fitted power, which needs counts of some size: searches of the
/// default design from 40 to 50 seeds each, held against the answer at 2000
/// simulations per point, had intervals that held it in 25% of the searches
/// at 1 per point, 70% at 5, 74 to 80% at 10 and 20, 88 to 95% at 30, and
/// 92 to 100% at 50 and 100 (targets 0.8, 0.9 and 0.95). At 50 the window's
/// points near a target of 0.8 also expect 5 non-rejections each, the usual
/// bound of the normal approximation.
inline constexpr int fewest_simulations_per_point = 50;

/// Why the request's target or width gives no search ("--target-power: 1 is
/// not a power above 0 and below 1"); "" when they do. Needs no design.
std::string check_size_numbers(const SizeRequest& request);

/// The key searched over and the range of the search, in subjects for the
/// accrual keys, in years for the final analysis time and in events for the
/// count of the last analysis.
struct SizePlan {
    SizeKey varied;
    SearchRange range;
};

/// The plan for the design (`base` its design file contents), or the line
/// that refuses its simulations per point, the statistic, the key or the
/// range.
std::variant<SizePlan, std::string> plan_size_search(const SizeRequest& request, const TrialDesign& design,
                                                     const DesignFileContents& base);

struct SizeRunOptions {
    int threads = 0;                       // as run's --threads
    DiagnosticSink* diagnostics = nullptr; // none: the lines are dropped
    /// Point `number` (from 0) has simulated `done` of `total` replicates.
    std::function<void(int number, int done, int total)> progress{};
    /// A point's run has ended, simulated or not.
    std::function<void()> point_ended{};
    std::function<bool()> stop_requested{}; // true ends the search; nothing is claimed
};

/// What the search found. `document` is the JSON document's content; `said`
/// is the value that the first line of the answer names.
struct SizeOutcome {
    SampleSizeSearch search;
    SizeDocument document;
    SizedValue said;
    /// Found, for the accrual keys and the last count: the whole values either side of the answer and their
    /// fitted powers.
    struct Neighbour {
        double size = 0;
        FittedPower power;
    };
    std::vector<Neighbour> neighbours;
    std::string refusal; // why a design of the search was not simulated ("stopped" after a stop)
    bool stopped = false;
};

/// Runs the search from the design's `seed`, `simulations` per point.
SizeOutcome run_size_search(const SizeRequest& request, const SizePlan& plan, const DesignFileContents& base, int seed,
                            int simulations, const SizeRunOptions& options);

/// Whether the outcome answers the request: found, or the smallest value already reaches the target.
bool size_answered(const SizeOutcome& outcome);

} // namespace trialsim
