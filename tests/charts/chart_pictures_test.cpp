/*
 * Checks that the axis ranges built by power_curve_picture and chart_pictures stay drawable when
 * the plotted values are equal, only a few ulps apart, or spread over the whole double range.
 * sweep_over turns a list of texts into a one-parameter sweep whose points all share one power,
 * and expect_sane puts every axis through the same finiteness, width, step and tick-count checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "charts/chart_pictures.h"

namespace trialsim::charts {
namespace {

// Qt Charts steps from tick to tick by adding the step: a range must be
// finite and wide, with a step that changes the values it is added to and
// a sane number of ticks, or drawing never ends.
void expect_sane(const AxisRange& range, const std::string& what)
{
    EXPECT_TRUE(std::isfinite(range.low) && std::isfinite(range.high)) << what;
    EXPECT_LT(range.low, range.high) << what;
    EXPECT_GT(range.step, 0) << what;
    // Near 1e300 a step far below the ulp of the ends adds nothing, so low + step would equal low;
    // this check and the next catch a step too small to move from tick to tick.
    EXPECT_NE(range.low + range.step, range.low) << what;
    EXPECT_NE(range.high + range.step, range.high) << what;
    // Ticks counts the steps across the range: 0 to 1 by 0.1 gives 10, inside the 2 to 20 allowed.
    const double ticks = (range.high - range.low) / range.step;
    EXPECT_GE(ticks, 2) << what;
    EXPECT_LE(ticks, 20) << what;
}

SweepResults sweep_over(const std::vector<std::string>& values)
{
    SweepResults sweep;
    // One varied parameter, so each point below carries a single text value for it.
    sweep.varied = {"haybittle_b"};
    for (const std::string& value : values) {
        RunResults results;
        results.num_simulations = 100;
        results.statistics.resize(1);
        results.statistics[0].power = 0.5;
        results.statistics[0].power_se = 0.05;
        // Every point has power 0.5, so the y axis spans one value and must still be widened into
        // a range.
        sweep.points.push_back({{value}, results});
    }
    return sweep;
}

TEST(ChartPictures, AxesOverValuesAFewUlpsApartAreSane)
{
    // Pairs about one ulp apart at several magnitudes, a span wider than the largest double, the
    // smallest subnormals, and equal pairs.
    const std::vector<std::vector<std::string>> cases{
        {"100000000000000000", "100000000000000016"},
        {"1e300", "1.0000000000000001e300"},
        {"-1e308", "1e308"},
        {"0.1", "0.10000000000000002"},
        {"5e-324", "1e-323"},
        {"7", "7"},
        {"0", "0"},
    };
    for (const auto& values : cases) {
        const ChartPicture picture = power_curve_picture(sweep_over(values));
        expect_sane(picture.x_range, values.front() + ", " + values.back());
        expect_sane(picture.y_range, "power of " + values.front());
    }
}

TEST(ChartPictures, TimesAFewUlpsApartGiveSaneAxes)
{
    RunResults results;
    results.num_simulations = 10;
    results.num_sides = 1;
    // 16777216 is 2^24, where neighbouring floats are 2 apart, so the two times are adjacent
    // floats.
    results.analysis_times = {16777216.0f, 16777218.0f};
    results.statistics.resize(1);
    for (const float time : results.analysis_times) {
        AnalysisResults analysis;
        analysis.time = time;
        // A mean boundary of 1e38 is close to the largest float.
        analysis.mean_boundary = 1e38;
        results.statistics[0].analyses.push_back(analysis);
    }
    for (const ChartPicture& picture : chart_pictures(results)) {
        // Only pictures without bars have their x range checked.
        if (picture.bars.empty()) expect_sane(picture.x_range, picture.file_stem + " x");
        expect_sane(picture.y_range, picture.file_stem + " y");
    }
}

} // namespace
} // namespace trialsim::charts
