/*
 * Decides whether a task's result text is the result of its point, and returns the first reason it
 * is not as a phrase, or an empty string. task_result_problem checks the raw text first, then the
 * parsed reading, then the point's design, then the point's listed values. design_difference loads
 * the point's design file and compares it with the result's design block. implied_difference then
 * checks what a run of that design must have written. label_difference compares the result's
 * settings with the values the list of points gives. The order of these checks decides which
 * phrase is returned when several would apply.
 */
#include "sweep/task_result_check.h"

#include <memory>
#include <variant>

#include "design/sample_size.h"
#include "results/real_text.h"
#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "design_files/design_loading.h"
#include "results/results_reading.h"

namespace trialsim {

namespace {

// The UTF-8 byte-order mark. It is tested before the '{' test, so such a file gets its own phrase
// instead of the general one.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Builds the phrase for one differing value: mismatch("the seed is", "5", "7") gives "it does not
// follow from its point's design (the seed is 5 in the design, 7 in the result)".
std::string mismatch(const std::string& what, const std::string& design_has, const std::string& result_has)
{
    return "it does not follow from its point's design (" + what + " " + design_has + " in the design, " + result_has +
           " in the result)";
}

// Reals in phrases (rho, tau, analysis times) are written through shortest_text.
std::string text_of(float value) { return shortest_text(value); }

// What a run of the design must have written besides its design block: the
// seed it started from (a task never continues a stream), its replicates,
// subjects, sides, method, statistics, analyses and their counts of events.
std::string implied_difference(const RunResults& results, const TrialDesign& design)
{
    // Each check returns at the first difference, so only one phrase is reported even when several
    // values differ.
    if (results.seed != design.seed)
        return mismatch("the seed is", std::to_string(design.seed), std::to_string(results.seed));
    if (results.stream_start) return "it continued another run's random stream (stream_start), which no task does";
    if (results.num_simulations != design.num_simulations)
        return mismatch("num_simulations is", std::to_string(design.num_simulations),
                        std::to_string(results.num_simulations));
    if (results.sample_size != design_sample_size(design))
        return mismatch("the sample size is", std::to_string(design_sample_size(design)),
                        std::to_string(results.sample_size));
    // Sides and method are compared together and reported in one phrase, so both are shown even
    // when only one differs.
    if (results.num_sides != design.num_sides || results.method != design.boundary_method)
        return mismatch("the sides and method are",
                        std::to_string(design.num_sides) + " and " + std::to_string(design.boundary_method),
                        std::to_string(results.num_sides) + " and " + std::to_string(results.method));
    // K is the count that every statistic's analyses, the analysis times and, for event-driven
    // designs, the event looks must all match.
    const auto K = static_cast<std::size_t>(design.num_analyses);
    // The count is checked before the loop, so the loop reads design.rho and design.tau only at
    // 1..num_statistics. The design's arrays start at index 1 and the result's at 0, hence the i +
    // 1.
    if (results.statistics.size() != static_cast<std::size_t>(design.num_statistics))
        return mismatch("the statistics are", std::to_string(design.num_statistics),
                        std::to_string(results.statistics.size()));
    for (std::size_t i = 0; i < results.statistics.size(); ++i) {
        const StatisticResults& statistic = results.statistics[i];
        if (statistic.rho != design.rho[i + 1] || statistic.tau != design.tau[i + 1])
            return mismatch("statistic " + std::to_string(i + 1) + "'s rho and tau are",
                            text_of(design.rho[i + 1]) + " and " + text_of(design.tau[i + 1]),
                            text_of(statistic.rho) + " and " + text_of(statistic.tau));
        if (statistic.analyses.size() != K)
            return mismatch("the analyses are", std::to_string(K), std::to_string(statistic.analyses.size()));
    }
    if (results.analysis_times.size() != K)
        return mismatch("the analyses are", std::to_string(K), std::to_string(results.analysis_times.size()));
    // Any event_driven other than 1 is treated as calendar analyses. Its times must equal the
    // design's exactly, since floats are compared with !=.
    if (design.event_driven != 1) {
        if (!results.event_looks.empty()) return "it has event_looks, which a design of calendar analyses does not";
        for (std::size_t k = 0; k < K; ++k)
            if (results.analysis_times[k] != design.analysis_times[k + 1])
                return mismatch("analysis " + std::to_string(k + 1) + " is at", text_of(design.analysis_times[k + 1]),
                                text_of(results.analysis_times[k]));
        return {};
    }
    // Event-driven: one look per analysis, each waiting for the design's analysis_events truncated
    // to int; 40.0 in the design must be 40 in the result.
    if (results.event_looks.size() != K)
        return mismatch("the event looks are", std::to_string(K), std::to_string(results.event_looks.size()));
    for (std::size_t k = 0; k < K; ++k) {
        const EventLookResults& look = results.event_looks[k];
        if (look.event_count != static_cast<int>(design.analysis_events[k + 1]))
            return mismatch("analysis " + std::to_string(k + 1) + " waits for",
                            std::to_string(static_cast<int>(design.analysis_events[k + 1])) + " events",
                            std::to_string(look.event_count));
        // Order is checked only when all three quartiles are present. For example, 3, 2 and 5 are
        // refused, and a missing median skips the check.
        if (look.time_quartile1 && look.time_median && look.time_quartile3 &&
            !(*look.time_quartile1 <= *look.time_median && *look.time_median <= *look.time_quartile3))
            return "its quartiles of the time of analysis " + std::to_string(k + 1) + " are out of order";
    }
    return {};
}

// The first setting in which the result's design differs from the point's
// design file as `run` confirms it, or what follows from the design that the
// result does not hold.
std::string design_difference(const RunResults& results, const std::string& design_text)
{
    // Either a parse problem or a load failure makes the design file count as damaged, with no
    // further comparison.
    const DesignFileReading reading = parse_design_file(design_text);
    auto design = std::make_unique<TrialDesign>();
    if (reading.problem || load_design_contents(reading.contents, *design)) return "its point's design file is damaged";
    // A difference with an empty key gives the short phrase. Otherwise the key and both texts are
    // quoted.
    if (const auto difference = design_block_difference(results, *design)) {
        if (difference->key.empty()) return "it was run on another design than its point's";
        return "it was run on another design than its point's (" + difference->key + " is \"" + difference->in_design +
               "\" in the point's design file, \"" + difference->in_results + "\" in the result)";
    }
    // The implied values are checked only once the design blocks agree, so a result of another
    // design is reported as such.
    return implied_difference(results, *design);
}

// Only pairs present in both varied and values are compared, and a varied key missing from the
// result's design block is not reported. For example, a listed accrual_rate=200 with a setting
// text of 250 gives a phrase naming both.
std::string label_difference(const RunResults& results, const TaskPoint& point)
{
    for (std::size_t k = 0; k < point.varied.size() && k < point.values.size(); ++k)
        for (const DesignFileSetting& setting : results.design)
            if (setting.key == point.varied[k] && setting_text(setting.value) != point.values[k])
                return "the list of points gives " + point.varied[k] + "=" + point.values[k] + ", the result ran " +
                       point.varied[k] + "=" + setting_text(setting.value);
    return {};
}

} // namespace

// Cheap text checks come first, so a file that is not a run --json document is reported as such
// before its reading is looked at.
std::string task_result_problem(const std::string& result_text, const Reading<RunResults>& reading,
                                const TaskPoint& point)
{
    // run --json writes its document from the '{', with no mark before it: a
    // file that starts otherwise was made or edited by something else.
    if (result_text.starts_with(byte_order_mark)) return "starts with a byte-order mark";
    if (!result_text.starts_with('{')) return "not a results document of trialsim-batch run --json";
    // A reading holding a string failed to read, and that string is quoted in the phrase.
    if (const std::string* problem = std::get_if<std::string>(&reading))
        return "damaged, not a results document of trialsim-batch run --json (" + *problem + ")";
    const RunResults& results = std::get<RunResults>(reading);
    // Design checks come before the listed values, so a result of another point's design is named
    // as such and not as a label mismatch.
    if (std::string difference = design_difference(results, point.design_text); !difference.empty()) return difference;
    return label_difference(results, point);
}

} // namespace trialsim
