/*
 * Builds the chart pictures from results: for a single run a boundaries chart, a cumulative
 * stopping-probability chart and a stopping-time bar chart; for a sweep, a power curve. Each
 * builder adds lines or bars per statistic, tagged with the statistic's position so the drawing
 * gives it a stable colour and marker. It then derives both axis ranges from the points it added.
 * Value axes go through padded_range, which widens empty or too-narrow spans, pads them and picks
 * a tick step; probability axes run from 0 up to the next tenth above the highest value.
 */
#include "charts/chart_pictures.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "results/real_text.h"

namespace trialsim::charts {

namespace {

constexpr const char* time_label = "Analysis time (years)";

// Room around the points, so that markers at the ends are not cut in half.
constexpr double margin = 0.05;

// 1, 2, 2.5 or 5 times a power of ten: the smallest at least `rough`.
double nice_step(double rough)
{
    // Assumes rough is positive and finite. For rough = 0.3 the power is 0.1, and 0.1, 0.2 and
    // 0.25 are too small, so the result is 0.5. The 1e-9 tolerance keeps a rough value a rounding
    // error above 0.25 from skipping to 0.5.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0})
        if (factor * power >= rough * (1 - 1e-9)) return factor * power;
    // Reached when rough lies between 5 and 10 times the power: rough 7 gives 10.
    return 10 * power;
}

// About eight intervals between ticks.
double step_for(double low, double high) { return nice_step((high - low) / 8); }

// Values beyond this are kept at it, so that a range's width stays finite.
constexpr double largest_value = 1e300;
// The narrowest range, as a share of the values' size: a double holds about
// 16 digits, so values a few ulps apart would otherwise get a step below an
// ulp, ticks that never advance, and labels that are all the same.
constexpr double narrowest_share = 1e-9;
// And never narrower than this, so that a step (an eighth of the width) does
// not underflow for values near the smallest doubles.
constexpr double narrowest_width = 1e-250;

AxisRange padded_range(double low, double high)
{
    // A single value, or high below low, becomes a width of one around it: points all at 3 give
    // 2.5 to 3.5.
    if (!(high > low)) {
        low -= 0.5;
        high += 0.5;
    }
    // For values near 1e6 the narrowest width is 1e-3, so the eighth-width step stays far above an
    // ulp.
    const double narrowest = std::max(std::max(std::fabs(low), std::fabs(high)) * narrowest_share, narrowest_width);
    if (high - low < narrowest) {
        const double middle = low / 2 + high / 2;
        low = middle - narrowest / 2;
        high = middle + narrowest / 2;
    }
    // The pad is 5% of the width on each side, but the step comes from the unpadded ends. For 0 to
    // 8 the range is -0.4 to 8.4 with step nice_step(1) = 1.
    const double pad = (high - low) * margin;
    return {low - pad, high + pad, step_for(low, high)};
}

std::vector<double> finite_values(const std::vector<double>& values)
{
    std::vector<double> kept;
    for (const double value : values)
        if (!std::isnan(value)) kept.push_back(std::clamp(value, -largest_value, largest_value));
    return kept;
}

// From 0 (or the lowest point) to the highest point, for times and sizes.
AxisRange range_of(const std::vector<double>& all_values, bool from_zero)
{
    const std::vector<double> values = finite_values(all_values);
    // With no usable values the default step of 0.2 applies.
    if (values.empty()) return {0, 1};
    double low = *std::min_element(values.begin(), values.end());
    const double high = *std::max_element(values.begin(), values.end());
    // Taking the minimum with 0 brings the axis down to 0 even when every point is later.
    if (from_zero) low = std::min(low, 0.0);
    AxisRange range = padded_range(low, high);
    // The padding below zero is dropped for non-negative data. Times 1 to 5 give -0.25 to 5.25
    // with step 1, and this line turns that into 0 to 5.25.
    if (from_zero && low >= 0) range.low = 0;
    return range;
}

// A probability axis from 0 to the next tenth above the highest point.
AxisRange probability_range(double highest)
{
    // A non-finite highest value gives an axis up to 1.
    if (!std::isfinite(highest)) highest = 1;
    // For 0.43, ceil(4.3)/10 = 0.5. The 1e-9 keeps a value that is a tenth up to rounding at that
    // tenth. Including highest itself keeps the top from rounding below the data. The 0.1 floor
    // covers empty, zero or negative data.
    const double top = std::max({std::ceil(highest * 10 - 1e-9) / 10, highest, 0.1});
    return {0, top, step_for(0, top)};
}

std::vector<double> xs_of(const std::vector<ChartLine>& lines)
{
    std::vector<double> xs;
    for (const ChartLine& line : lines)
        for (const ChartPoint& point : line.points) xs.push_back(point.x);
    return xs;
}

std::vector<double> ys_of(const std::vector<ChartLine>& lines)
{
    std::vector<double> ys;
    for (const ChartLine& line : lines) {
        for (const ChartPoint& point : line.points) ys.push_back(point.y);
        // Error-bar ends count toward the y range, so bars are not cut off at the axis.
        for (const ChartPoint& point : line.error_low) ys.push_back(point.y);
        for (const ChartPoint& point : line.error_high) ys.push_back(point.y);
    }
    return ys;
}

double highest(const std::vector<double>& values)
{
    // Empty input gives 0, which probability_range turns into a top of 0.1.
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double share(long long count, int simulations)
{
    // Zero simulations give 0 rather than a division by zero.
    return simulations > 0 ? static_cast<double>(count) / simulations : 0;
}

bool two_sided(const RunResults& results) { return results.num_sides == 2; }

std::optional<double> as_number(const std::string& text)
{
    // Only spaces are trimmed; any other surrounding character makes the parse fail.
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    double value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole trimmed text must parse as one finite number. std::from_chars also rejects a
    // leading '+', and a parsed "inf" or "nan" is refused here.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

std::string statistic_name(float rho, float tau)
{
    std::string name = "G(" + shortest_text(rho) + ", " + shortest_text(tau) + ")";
    // Exact comparison: only both values at zero get the logrank suffix.
    if (rho == 0 && tau == 0) name += " logrank";
    return name;
}

ChartPicture boundaries_picture(const RunResults& results)
{
    // Aggregate order: file stem, title, x label, y label, categories, lines, bars, x range, y
    // range.
    ChartPicture picture{"boundaries", "Mean boundaries", time_label, "Z", {}, {}, {}, {}, {}};
    for (std::size_t s = 0; s < results.statistics.size(); ++s) {
        const StatisticResults& statistic = results.statistics[s];
        const std::string name = statistic_name(statistic.rho, statistic.tau);
        ChartLine upper{name + " upper", static_cast<int>(s), LineKind::upper, {}, {}, {}};
        ChartLine lower{name + " lower", static_cast<int>(s), LineKind::lower, {}, {}, {}};
        for (const AnalysisResults& analysis : statistic.analyses) {
            // Analyses without a mean boundary are skipped, so a line can have fewer points than
            // there are analyses.
            if (!analysis.mean_boundary) continue;
            upper.points.push_back({analysis.time, *analysis.mean_boundary});
            // The lower boundary is drawn as the negated mean upper boundary.
            lower.points.push_back({analysis.time, -*analysis.mean_boundary});
        }
        // One-sided, the upper line is the statistic's only line and takes its plain name.
        if (!two_sided(results)) upper.name = name;
        picture.lines.push_back(std::move(upper));
        if (two_sided(results)) picture.lines.push_back(std::move(lower));
    }
    if (!results.futility_boundary.empty()) {
        // Statistic -1 gives the futility line the shared grey colour and hollow-diamond marker.
        ChartLine futility{"Futility", -1, LineKind::futility, {}, {}, {}};
        // Points are paired only up to the shorter of the boundary and the analysis times.
        const std::size_t count = std::min(results.futility_boundary.size(), results.analysis_times.size());
        for (std::size_t k = 0; k < count; ++k)
            futility.points.push_back({results.analysis_times[k], results.futility_boundary[k]});
        picture.lines.push_back(std::move(futility));
    }
    picture.x_range = range_of(xs_of(picture.lines), true);
    picture.y_range = range_of(ys_of(picture.lines), false);
    return picture;
}

ChartPicture stopping_probabilities_picture(const RunResults& results)
{
    ChartPicture picture{"stopping-probabilities",
                         "Cumulative stopping probabilities",
                         time_label,
                         "Cumulative probability",
                         {},
                         {},
                         {},
                         {},
                         {}};
    const bool futility_used = !results.futility_boundary.empty();
    for (std::size_t s = 0; s < results.statistics.size(); ++s) {
        const StatisticResults& statistic = results.statistics[s];
        const std::string name = statistic_name(statistic.rho, statistic.tau);
        const int index = static_cast<int>(s);
        ChartLine upper{name + " reject upper", index, LineKind::upper, {}, {}, {}};
        ChartLine lower{name + " reject lower", index, LineKind::lower, {}, {}, {}};
        ChartLine futility{name + " futility", index, LineKind::futility, {}, {}, {}};
        long long upper_count = 0;
        long long lower_count = 0;
        long long futility_count = 0;
        for (const AnalysisResults& analysis : statistic.analyses) {
            // Running totals make each point cumulative, and each share divides by the run's total
            // number of simulations.
            upper_count += analysis.rejected_upper;
            lower_count += analysis.rejected_lower;
            futility_count += analysis.stopped_futility;
            upper.points.push_back({analysis.time, share(upper_count, results.num_simulations)});
            lower.points.push_back({analysis.time, share(lower_count, results.num_simulations)});
            futility.points.push_back({analysis.time, share(futility_count, results.num_simulations)});
        }
        if (!two_sided(results)) upper.name = name + " reject";
        picture.lines.push_back(std::move(upper));
        if (two_sided(results)) picture.lines.push_back(std::move(lower));
        // Every statistic gets its own futility line, but only when a futility boundary exists.
        if (futility_used) picture.lines.push_back(std::move(futility));
    }
    picture.x_range = range_of(xs_of(picture.lines), true);
    picture.y_range = probability_range(highest(ys_of(picture.lines)));
    return picture;
}

ChartPicture stopping_times_picture(const RunResults& results)
{
    ChartPicture picture{
        "stopping-times", "Stopping times", time_label, "Share of replicates stopping", {}, {}, {}, {}, {}};
    // One category per analysis time; bar k below goes to category k by position.
    for (const float time : results.analysis_times) picture.categories.push_back(shortest_text(time));
    double top = 0;
    for (std::size_t s = 0; s < results.statistics.size(); ++s) {
        const StatisticResults& statistic = results.statistics[s];
        ChartBars bars{statistic_name(statistic.rho, statistic.tau), static_cast<int>(s), {}};
        for (std::size_t k = 0; k < statistic.analyses.size(); ++k) {
            const AnalysisResults& analysis = statistic.analyses[k];
            const bool last = k + 1 == statistic.analyses.size();
            // At the last analysis the replicates still running count as stopping there, so over
            // all analyses the bars account for every replicate that reached the end. Earlier
            // analyses sum rejections and futility stops in long long.
            const long long stops = last ? analysis.running
                                         : static_cast<long long>(analysis.rejected_upper) + analysis.rejected_lower +
                                               analysis.stopped_futility;
            bars.values.push_back(share(stops, results.num_simulations));
            top = std::max(top, bars.values.back());
        }
        picture.bars.push_back(std::move(bars));
    }
    // The categories sit at 0 to n-1, with half a step of room at each end.
    picture.x_range = {-0.5, static_cast<double>(picture.categories.size()) - 0.5, 1};
    picture.y_range = probability_range(top);
    return picture;
}

ChartPicture power_curve_picture(const SweepResults& sweep)
{
    const std::string varied = sweep.varied.empty() ? "" : sweep.varied.front();
    ChartPicture picture{"power-curve", "Power curve", varied, "Power (±2 standard errors)", {}, {}, {}, {}, {}};
    std::vector<double> xs;
    bool numeric = true;
    for (const SweepPointResults& point : sweep.points) {
        // Only the first value of each point is used; a point with no values gives empty text,
        // which makes the sweep non-numeric.
        const std::string text = point.values.empty() ? "" : point.values.front();
        const std::optional<double> value = as_number(text);
        numeric = numeric && value.has_value();
        xs.push_back(value.value_or(0));
        picture.categories.push_back(text);
    }
    if (numeric) {
        // Without categories the drawing uses a value axis. Otherwise the points move to 0, 1, 2,
        // ... in the order of the points.
        picture.categories.clear();
    } else {
        for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<double>(i);
    }

    std::size_t statistics = 0;
    // The most statistics in any point: points with fewer are skipped for the higher indices.
    for (const SweepPointResults& point : sweep.points)
        statistics = std::max(statistics, point.results.statistics.size());
    // The statistics' error bars at one value stand a little apart, so that
    // one does not hide another; the points themselves stay at the value.
    const AxisRange spread = numeric ? range_of(xs, false) : AxisRange{-0.5, 0.5, 1};
    // The offset is 0.6% of the padded x range. For non-numeric values that range has width 1, so
    // the offset is 0.006.
    const double dodge = (spread.high - spread.low) * 0.006;
    for (std::size_t s = 0; s < statistics; ++s) {
        ChartLine line{"", static_cast<int>(s), LineKind::power, {}, {}, {}};
        for (std::size_t i = 0; i < sweep.points.size(); ++i) {
            const RunResults& results = sweep.points[i].results;
            if (s >= results.statistics.size()) continue;
            const StatisticResults& statistic = results.statistics[s];
            // The name comes from the first point that has this statistic, even if that point has
            // no power.
            if (line.name.empty()) line.name = statistic_name(statistic.rho, statistic.tau);
            if (!statistic.power) continue;
            const double power = *statistic.power;
            // A missing standard error gives a bar of zero length.
            const double error = 2 * statistic.power_se.value_or(0);
            // The offsets are centred on the value: with 3 statistics, the multipliers are -1, 0
            // and +1 times the dodge.
            const double bar_x = xs[i] + dodge * (static_cast<double>(s) - static_cast<double>(statistics - 1) / 2);
            line.points.push_back({xs[i], power});
            // Bar ends are clamped to the probability range 0 to 1.
            line.error_low.push_back({bar_x, std::max(0.0, power - error)});
            line.error_high.push_back({bar_x, std::min(1.0, power + error)});
        }
        picture.lines.push_back(std::move(line));
    }
    picture.x_range =
        numeric ? range_of(xs, false) : AxisRange{-0.5, static_cast<double>(picture.categories.size()) - 0.5, 1};
    picture.y_range = probability_range(highest(ys_of(picture.lines)));
    return picture;
}

std::vector<ChartPicture> chart_pictures(const ChartInput& input)
{
    // A sweep gives the single power curve; run results give the other three pictures, in this
    // order.
    if (const auto* sweep = std::get_if<SweepResults>(&input)) return {power_curve_picture(*sweep)};
    const RunResults& results = std::get<RunResults>(input);
    return {boundaries_picture(results), stopping_probabilities_picture(results), stopping_times_picture(results)};
}

} // namespace trialsim::charts
