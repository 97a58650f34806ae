#pragma once
// What each chart shows, worked out from the results alone: titles, axis
// labels, the series and their points. Plain C++, so that what a chart holds
// is decided in one place for the desktop program and the batch tool, and
// drawing (chart_drawing.h) only turns it into Qt Charts objects.

#include <optional>
#include <string>
#include <vector>

#include "results/results_reading.h"
#include "results/run_results.h"

namespace trialsim::charts {

/// What a line stands for; the drawing gives each kind its line style.
enum class LineKind { upper, lower, futility, power };

struct ChartPoint {
    double x = 0;
    double y = 0;
};

struct ChartLine {
    std::string name;   // the legend's text
    int statistic = -1; // 0-based statistic, -1 for a line shared by all (the futility boundary)
    LineKind kind = LineKind::upper;
    std::vector<ChartPoint> points;
    /// Vertical bars around the points, one per point (±2 standard errors),
    /// empty for none.
    std::vector<ChartPoint> error_low;
    std::vector<ChartPoint> error_high;
};

/// A group of bars per category, one bar per statistic.
struct ChartBars {
    std::string name;
    int statistic = 0;
    std::vector<double> values; // one per category
};

/// An axis from `low` to `high` with a labelled tick at every multiple of `step`.
struct AxisRange {
    double low = 0;
    double high = 1;
    double step = 0.2;
};

struct ChartPicture {
    std::string file_stem; // "boundaries": the batch tool's file name without extension
    std::string title;
    std::string x_label;
    std::string y_label;
    /// Text labels of the x axis: the bars' categories, or the values of a
    /// sweep that are not all numbers (then the points sit at 0, 1, 2, ...).
    std::vector<std::string> categories;
    std::vector<ChartLine> lines;
    std::vector<ChartBars> bars;
    AxisRange x_range;
    AxisRange y_range;
};

/// "G(0, 0) logrank" for rho = tau = 0, otherwise "G(rho, tau)".
std::string statistic_name(float rho, float tau);

/// The mean boundary at each analysis time, per statistic: the upper and,
/// two-sided, the lower one; the futility boundary when it is used.
ChartPicture boundaries_picture(const RunResults& results);

/// The cumulative probability of a stop by analysis time, per statistic:
/// upper rejections, lower rejections (two-sided), futility stops (when used).
ChartPicture stopping_probabilities_picture(const RunResults& results);

/// The share of replicates that stop at each analysis, per statistic. At the
/// last analysis every statistic still running stops.
ChartPicture stopping_times_picture(const RunResults& results);

/// Power against the first varied setting, per statistic, with ±2 standard
/// errors. The values are numbers on the x axis when every one reads as a
/// number, otherwise categories in the points' order.
ChartPicture power_curve_picture(const SweepResults& sweep);

/// The charts of a results document (boundaries, stopping probabilities,
/// stopping times) or of a sweep (the power curve).
std::vector<ChartPicture> chart_pictures(const ChartInput& input);

} // namespace trialsim::charts
