/*
 * Carries a sample-size search from request to result. check_size_numbers needs no design.
 * plan_size_search then checks the design's simulations per point and its statistic, picks the key
 * and builds the range for its quantity. run_size_search hands that range to search_sample_size
 * with a PointSimulator, which turns each asked value into a seeded design and simulates it. By
 * the search's outcome it then fills the SizeDocument, the rounded answer and its interval. After
 * a refusal at one point, no later point is simulated and no answer is described.
 */
#include "sweep/size_run.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "design/sample_size.h"
#include "design/trial_design.h"
#include "results/real_text.h"
#include "sweep/point_run.h"
#include "sweep/sweep_grid.h"
#include "sweep/variation.h"

namespace trialsim {

namespace {

// An absent bound counts as acceptable; a present one must be finite and above 0, so NaN and
// infinities fail.
bool finite_positive(const std::optional<double>& value) { return !value || (std::isfinite(*value) && *value > 0); }

// The final analysis time as the answer is given: rounded up to 4 significant
// digits, so that the fitted power there still reaches the target.
double time_answer(double time)
{
    // Example: 3.14159 has unit 0.001 and becomes 3.142; 12345.6 has unit 10 and becomes 12350.
    // The 1e-9 keeps a time already on the grid from moving up a unit when it is computed a hair
    // above.
    const double unit = std::pow(10.0, std::floor(std::log10(time)) - 3);
    return std::ceil(time / unit - 1e-9) * unit;
}

// The sample sizes from 1 to largest_sample_size, or those the request's bounds give.
std::variant<SearchRange, std::string> size_range(const SizeRequest& request, const SizeKey& varied,
                                                  const TrialDesign& design)
{
    // --min and --max are read in the accrual key's own units and turned into subjects through the
    // fixed key.
    const auto size_of = [&](double value) { return accrued_subjects(static_cast<float>(value), varied.fixed); };
    SearchRange range{1, largest_sample_size, static_cast<double>(design_sample_size(design)), true};
    if (request.smallest_value) range.smallest = std::max(1, size_of(*request.smallest_value));
    if (request.largest_value) range.largest = std::min(largest_sample_size, size_of(*request.largest_value));
    if (range.smallest > largest_sample_size)
        return "--min " + shortest_text(*request.smallest_value) + " gives more than " +
               std::to_string(largest_sample_size) + " subjects";
    return range;
}

// From just above the time before the final one up to 16 times the design's final time.
SearchRange time_range(const SizeRequest& request, const TrialDesign& design)
{
    const double final_time = design.analysis_times[design.num_analyses];
    const double earlier = design.num_analyses > 1 ? design.analysis_times[design.num_analyses - 1] : 0;
    // Example: times 1, 2, 3 give a range from 2.0002 to 48 around the design's 3, and a single
    // analysis at 3 starts at 3/64. --min can only raise the lower end, while --max replaces the
    // upper end outright.
    SearchRange range{earlier > 0 ? earlier * (1 + 1e-4) : final_time / 64, final_time * longest_time_factor,
                      final_time, false};
    if (request.smallest_value) range.smallest = std::max(range.smallest, *request.smallest_value);
    if (request.largest_value) range.largest = *request.largest_value;
    return range;
}

// The whole counts from the one after the earlier count (1 for one analysis)
// up to the number of subjects: a trial has no more events than subjects.
std::variant<SearchRange, std::string> events_range(const SizeRequest& request, const TrialDesign& design)
{
    const auto K = static_cast<std::size_t>(design.num_analyses);
    const int subjects = design_sample_size(design);
    // Kept as fractions, the earlier counts move down with the last: the
    // smallest last count leaves one event to each analysis.
    const double above_earlier = request.keep_fractions ? static_cast<double>(K) : design.analysis_events[K - 1] + 1.0;
    SearchRange range{K > 1 ? above_earlier : 1.0, static_cast<double>(subjects), design.analysis_events[K], true};
    if (request.smallest_value) range.smallest = std::max(range.smallest, std::ceil(*request.smallest_value));
    if (request.largest_value) range.largest = std::min(range.largest, std::floor(*request.largest_value));
    if (range.smallest > subjects)
        return "--min " + shortest_text(*request.smallest_value) + " is more events than the design's " +
               std::to_string(subjects) + " subjects";
    return range;
}

// The range of the search, or the line that refuses the request's bounds.
std::variant<SearchRange, std::string> search_range(const SizeRequest& request, const SizeKey& varied,
                                                    const TrialDesign& design)
{
    // The bounds are checked before any range is built, so a bad bound never reaches a conversion.
    // The final check refuses bounds that cross, which also keeps std::clamp in fill_answer valid.
    for (const auto& [name, value] : {std::pair{"--min", request.smallest_value}, {"--max", request.largest_value}})
        if (!finite_positive(value))
            return std::string(name) + ": " + shortest_text(*value) + " is not a finite value above 0";
    std::variant<SearchRange, std::string> range;
    switch (varied.quantity) {
    case SizeQuantity::sample_size: range = size_range(request, varied, design); break;
    case SizeQuantity::final_time: range = time_range(request, design); break;
    case SizeQuantity::final_events: range = events_range(request, design); break;
    }
    const auto* found = std::get_if<SearchRange>(&range);
    if (found == nullptr || found->smallest <= found->largest) return range;
    return std::string("--min and --max leave no value to search between them");
}

// Simulates the search's points, each from its own seed; after the first
// refusal (or a stop) the remaining points are not simulated.
class PointSimulator {
public:
    PointSimulator(const SizeRequest& request, const DesignFileContents& base, const SizeKey& varied, int seed,
                   const SizeRunOptions& options)
        : request_(request), base_(base), varied_(varied), seed_(seed), options_(options)
    {}

    PointPower power_at(double value, int number)
    {
        // The seed is recorded before the refusal check, so point_seeds has one seed for every
        // point the search asked for, simulated or not.
        const int seed = point_seed(seed_, number);
        seeds_.push_back(seed);
        if (!refusal_.empty()) return {};
        const DesignFileContents seeded =
            point_contents(base_, {std::get<VariedKey>(find_varied_key("seed"))}, {std::to_string(seed)});
        const std::optional<SizedDesign> design = size_point_design(seeded, varied_, value);
        // A value that no text can give ends the search's simulations; every later call returns an
        // empty power.
        if (!design) {
            refusal_ = "no text of " + varied_.key.name + " gives " + shortest_text(value);
            return {};
        }
        PointRunOptions point{options_.threads, options_.diagnostics, nullptr, options_.stop_requested};
        if (options_.progress)
            point.progress = [this, number](int done, int total) { options_.progress(number, done, total); };
        const PointRun run = simulate_design(design->design, point);
        if (options_.point_ended) options_.point_ended();
        // A run ended by a stop keeps the run's own refusal text. Any other refusal is prefixed
        // with the key and its value text, so the line names the design that failed.
        if (!run.simulated) {
            stopped_ = options_.stop_requested && options_.stop_requested();
            refusal_ = stopped_ ? run.refusal : varied_.key.name + " " + design->value + ": " + run.refusal;
            return {};
        }
        const StatisticResults& statistic = run.results.statistics[static_cast<std::size_t>(request_.statistic - 1)];
        // Rejections are recovered as a count by rounding power times simulations; for example,
        // power 0.8125 over 400 simulations gives 325. A missing power counts as none.
        return {static_cast<int>(std::lround(statistic.power.value_or(0) * run.results.num_simulations)),
                run.results.num_simulations, statistic.expected_events_at_stop.value_or(0)};
    }

    const std::string& refusal() const { return refusal_; }
    bool stopped() const { return stopped_; }
    const std::vector<int>& seeds() const { return seeds_; }

private:
    const SizeRequest& request_;
    const DesignFileContents& base_;
    const SizeKey& varied_;
    int seed_;
    const SizeRunOptions& options_;
    std::vector<int> seeds_;
    std::string refusal_;
    bool stopped_ = false;
};

// The value's text, its sample size, and for the accrual keys the fixed one.
SizedValue describe(const DesignFileContents& base, const SizeKey& varied, double value)
{
    const std::optional<SizedDesign> design = size_point_design(base, varied, value);
    // The text is recomputed from the base contents, with "?" when no text gives the value. Only
    // the accrual keys carry a sample size, which is the value truncated.
    if (varied.quantity != SizeQuantity::sample_size) return {design ? design->value : "?", value, std::nullopt};
    return {design ? design->value : "?", value, static_cast<int>(value)};
}

// The events at the answer: a straight line through the fitted points' expected events.
double events_at(const SampleSizeSearch& search, double value)
{
    // This is least squares of expected events against value over the fitted points. Example:
    // points at 100 and 200 with 40 and 80 events give slope 0.4 and 60 events at 150. With one
    // distinct value or none, the spread is 0 and the mean, or 0, is used instead.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const SearchPoint& point : search.points) {
        if (!point.fitted) continue;
        n += 1;
        sx += point.value;
        sy += point.power.events;
        sxx += point.value * point.value;
        sxy += point.value * point.power.events;
    }
    const double spread = n * sxx - sx * sx;
    if (!(spread > 0)) return n > 0 ? sy / n : 0;
    const double slope = (n * sxy - sx * sy) / spread;
    return sy / n + slope * (value - sx / n);
}

std::string quantity_name(SizeQuantity quantity)
{
    switch (quantity) {
    case SizeQuantity::sample_size: return "sample_size";
    case SizeQuantity::final_time: return "final_analysis_time";
    case SizeQuantity::final_events: return "final_analysis_events";
    }
    return "";
}

// The whole values next to the answer that the search could have given: for
// the sample size 1 to largest_sample_size, for the last count those of its range.
bool neighbour_in_range(const SizePlan& plan, double value)
{
    switch (plan.varied.quantity) {
    case SizeQuantity::sample_size: return value >= 1 && value <= largest_sample_size;
    case SizeQuantity::final_time: return false;
    case SizeQuantity::final_events: return value >= plan.range.smallest && value <= plan.range.largest;
    }
    return false;
}

std::string status_name(SearchOutcome outcome)
{
    switch (outcome) {
    case SearchOutcome::found: return "found";
    case SearchOutcome::smallest_reaches: return "smallest_reaches";
    case SearchOutcome::largest_falls_short: return "largest_falls_short";
    case SearchOutcome::no_rise: return "no_rise";
    }
    return "";
}

// The answer as given: whole subjects or events rounded up, or a time rounded up to 4 digits; the interval
// rounded outwards.
void fill_answer(const SizeRequest& request, const SizePlan& plan, const DesignFileContents& base, SizeOutcome& outcome)
{
    const SampleSizeSearch& search = outcome.search;
    const SearchRange& range = plan.range;
    SizeDocument& document = outcome.document;
    // Whole ranges round to integers with a 1e-9 tolerance, so 109.9999999999 going down stays
    // 110. Other ranges round outwards to 4 significant digits. The result is clamped into the
    // range, which search_range made non-empty.
    const auto outward = [&](double value, bool up) {
        if (range.whole)
            value = up ? std::ceil(value - 1e-9) : std::floor(value + 1e-9);
        else {
            const double unit = std::pow(10.0, std::floor(std::log10(value)) - 3);
            value = (up ? std::ceil(value / unit - 1e-9) : std::floor(value / unit + 1e-9)) * unit;
        }
        return std::clamp(value, range.smallest, range.largest);
    };
    // Example: a whole answer of 123.2 becomes 124, and an interval of 110.7 to 140.1 becomes 110
    // to 141. A time answer is only capped at the top of the range.
    const double answer =
        range.whole ? outward(search.answer, true) : std::min(time_answer(search.answer), range.largest);
    document.answer = describe(base, plan.varied, answer);
    document.lower = describe(base, plan.varied, outward(search.lower, false));
    document.upper = describe(base, plan.varied, outward(search.upper, true));
    // The fit is read at the square root of the rounded answer, so the power and its standard
    // error belong to the value that is given.
    const FittedPower power = fitted_power(search.fit, std::sqrt(answer));
    document.power = power.power;
    document.power_se = power.se;
    document.events = events_at(search, answer);
    // Without --width, whole ranges want a width of 2% of the answer, rounded and at least 1: an
    // answer of 124 gives round(2.48) = 2.
    const double wanted =
        request.width ? *request.width : (range.whole ? std::max(1.0, std::round(0.02 * answer)) : 0.02 * answer);
    document.wanted_width = wanted;
    // This uses the unrounded interval's width, so rounding outwards does not widen the width
    // counted as already reached.
    document.simulations_for_width =
        simulations_for_width(document.num_simulations, search.upper - search.lower, wanted);
    outcome.said = *document.answer;
    // The neighbours are the whole values one below and one above the rounded answer; a final time
    // never gets any.
    for (const double size : {answer - 1, answer + 1})
        if (neighbour_in_range(plan, size))
            outcome.neighbours.push_back({size, fitted_power(search.fit, std::sqrt(size))});
}

} // namespace

std::string check_size_numbers(const SizeRequest& request)
{
    // The negated form also refuses a NaN target.
    if (!(request.target > 0 && request.target < 1))
        return "--target-power: " + shortest_text(request.target) + " is not a power above 0 and below 1";
    if (!finite_positive(request.width))
        return "--width: " + shortest_text(*request.width) + " is not a finite value above 0";
    return "";
}

std::variant<SizePlan, std::string> plan_size_search(const SizeRequest& request, const TrialDesign& design,
                                                     const DesignFileContents& base)
{
    // The checks run in this order: simulations per point, statistic, key, --keep-fractions,
    // range. The first failure is the line returned.
    if (design.num_simulations < fewest_simulations_per_point)
        return "num_simulations: " + std::to_string(design.num_simulations) +
               " simulations per point are too few for the fit's 95% interval; give at least " +
               std::to_string(fewest_simulations_per_point);
    if (request.statistic < 1 || request.statistic > design.num_statistics)
        return "--statistic: the design has " + std::to_string(design.num_statistics) + " statistics, numbered from 1";
    auto found = find_size_key(request.over, design, base);
    if (auto* refusal = std::get_if<std::string>(&found)) return std::move(*refusal);
    SizePlan plan{std::get<SizeKey>(std::move(found)), {}};
    if (request.keep_fractions) {
        if (plan.varied.quantity != SizeQuantity::final_events)
            return "--keep-fractions: only with --over analysis_events, whose earlier counts it keeps as fractions "
                   "of the last";
        const double last = design.analysis_events[static_cast<std::size_t>(design.num_analyses)];
        // analysis_events is read from index 1 to num_analyses, the last entry being the final
        // count; for example, 100, 200, 300 keep 1/3 and 2/3.
        for (int k = 1; k < design.num_analyses; ++k)
            plan.varied.earlier_fractions.push_back(design.analysis_events[static_cast<std::size_t>(k)] / last);
    }
    auto range = search_range(request, plan.varied, design);
    if (auto* refusal = std::get_if<std::string>(&range)) return std::move(*refusal);
    plan.range = std::get<SearchRange>(range);
    return plan;
}

SizeOutcome run_size_search(const SizeRequest& request, const SizePlan& plan, const DesignFileContents& base, int seed,
                            int simulations, const SizeRunOptions& options)
{
    PointSimulator simulator(request, base, plan.varied, seed, options);
    SizeOutcome outcome;
    outcome.search = search_sample_size(plan.range, request.target, [&simulator](double value, int number) {
        return simulator.power_at(value, number);
    });
    outcome.refusal = simulator.refusal();
    outcome.stopped = simulator.stopped();
    SizeDocument& document = outcome.document;
    document.target_power = request.target;
    document.statistic = request.statistic;
    document.over = plan.varied.key.name;
    document.quantity = quantity_name(plan.varied.quantity);
    document.status = status_name(outcome.search.outcome);
    document.num_simulations = simulations;
    document.fit = outcome.search.fit;
    document.points = outcome.search.points;
    document.point_seeds = simulator.seeds();
    // The document's facts, points and seeds are filled even after a refusal or a stop, but no
    // answer is described then.
    if (!outcome.refusal.empty()) return outcome;
    switch (outcome.search.outcome) {
    case SearchOutcome::found: fill_answer(request, plan, base, outcome); break;
    case SearchOutcome::smallest_reaches:
        // Here the search's answer is described as it is, without fill_answer's outward rounding.
        document.answer = describe(base, plan.varied, outcome.search.answer);
        outcome.said = *document.answer;
        break;
    // `said` names the largest value searched, but the document is left without an answer.
    case SearchOutcome::largest_falls_short: outcome.said = describe(base, plan.varied, outcome.search.answer); break;
    case SearchOutcome::no_rise: break;
    }
    return outcome;
}

bool size_answered(const SizeOutcome& outcome)
{
    // Any refusal, a stop included, means no answer, whatever the search's outcome.
    return outcome.refusal.empty() && (outcome.search.outcome == SearchOutcome::found ||
                                       outcome.search.outcome == SearchOutcome::smallest_reaches);
}

} // namespace trialsim
