// What each chart holds, checked against the results it is drawn from, and
// the chart files in every format.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QValueAxis>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "charts/chart_drawing.h"
#include "charts/chart_export.h"
#include "charts/chart_pictures.h"
#include "charts/charts_window.h"
#include "results/results_reading.h"

namespace trialsim::charts {
namespace {

// Reads the whole file in binary mode, so CR LF line ends and the PNG and PDF bytes come back
// unchanged; a file that cannot be opened gives an empty string.
std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The default design's results (docs/results-example.json): two-sided, no futility.
RunResults example_results()
{
    // std::get throws if the reading does not hold RunResults, so an example file that fails to
    // parse ends the test as an error instead of drawing from empty results.
    const Reading<RunResults> reading = parse_results_json(file_text(TRIALSIM_DOCS_DIR "/results-example.json"));
    return std::get<RunResults>(reading);
}

// Builds one analysis row in which every replicate still running is evaluated; the three counts
// are numbers of replicates, not shares, and an empty boundary marks an analysis with no boundary
// at all.
AnalysisResults analysis(float time, int running, int upper, int lower, int futility, std::optional<double> boundary)
{
    AnalysisResults a;
    a.time = time;
    a.running = running;
    a.evaluated = running;
    a.rejected_upper = upper;
    a.rejected_lower = lower;
    a.stopped_futility = futility;
    a.mean_boundary = boundary;
    return a;
}

// One-sided with futility stops, 20 replicates, counted by hand: statistic 1
// rejects 3 then 5 and stops 4 for futility at 1.5; statistic 2 is never
// evaluated at 1.5 (no boundary there) and rejects 6 at 4.
RunResults futility_results()
{
    RunResults r;
    r.num_simulations = 20;
    // With one side, the charts have no lower boundary lines and a single reject line per
    // statistic.
    r.num_sides = 1;
    r.analysis_times = {1.5f, 3.0f, 4.0f};
    // One futility boundary per analysis time, in the same order as analysis_times.
    r.futility_boundary = {-0.5f, 0.25f, 0.0f};
    StatisticResults first;
    // The running counts follow from the stops: 20 − 3 rejected − 4 futile = 13 at 3 years, and 13
    // − 5 = 8 at 4 years.
    first.analyses = {analysis(1.5f, 20, 3, 0, 4, 2.9), analysis(3, 13, 5, 0, 0, 2.4), analysis(4, 8, 0, 0, 0, 2.1)};
    StatisticResults second;
    // These rho and tau values give the second statistic the chart name "G(1, 0.5)"; the first
    // keeps its defaults and is named "G(0, 0) logrank".
    second.rho = 1;
    second.tau = 0.5f;
    // Nothing stops at 1.5, so 20 still run at 3; one futility stop there leaves 19 at 4, where 6
    // are rejected.
    second.analyses = {analysis(1.5f, 20, 0, 0, 0, std::nullopt), analysis(3, 20, 0, 0, 1, 2.5),
                       analysis(4, 19, 6, 0, 0, 2.0)};
    r.statistics = {first, second};
    return r;
}

// Each test gets its own QApplication, which must exist before any chart or widget is made; argc
// and argv are declared first so they are built before it and outlive it, as QApplication keeps a
// reference to argc.
class Charts : public ::testing::Test {
protected:
    int argc = 1;
    char name[16] = "charts_tests";
    char* argv[2] = {name, nullptr};
    QApplication application{argc, argv};
};

// The chart's lines by name (error bars and markers left out), as points.
// Error bars are named after their line with " ±2 SE".
std::map<std::string, std::vector<ChartPoint>> line_points(QChart& chart)
{
    // The map orders lines by name, and two series with the same name would have their points
    // appended into one vector.
    std::map<std::string, std::vector<ChartPoint>> lines;
    for (QAbstractSeries* series : chart.series()) {
        // Bar series and any other kind of series are skipped.
        if (series->type() != QAbstractSeries::SeriesTypeLine) continue;
        if (series->name().endsWith(QStringLiteral(" ±2 SE"))) continue;
        // The type check above guarantees the series is a QLineSeries here.
        auto* line = static_cast<QLineSeries*>(series);
        auto& points = lines[line->name().toStdString()];
        for (const QPointF& point : line->points()) points.push_back({point.x(), point.y()});
    }
    return lines;
}

void expect_points(const std::vector<ChartPoint>& actual, const std::vector<ChartPoint>& expected,
                   const std::string& line)
{
    // An ASSERT inside a void helper only returns from the helper: on a size mismatch the points
    // go unchecked, but the test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << line;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_DOUBLE_EQ(actual[i].x, expected[i].x) << line << " point " << i;
        EXPECT_DOUBLE_EQ(actual[i].y, expected[i].y) << line << " point " << i;
    }
}

// Every point of every series lies within the ranges of the axes it is
// attached to, and each axis has a title.
void expect_axes_hold_every_point(QChart& chart)
{
    for (QAbstractAxis* axis : chart.axes()) EXPECT_FALSE(axis->titleText().isEmpty());
    for (QAbstractSeries* series : chart.series()) {
        for (QAbstractAxis* axis : series->attachedAxes()) {
            auto* values = qobject_cast<QValueAxis*>(axis);
            double low = 0;
            double high = 0;
            if (values) {
                low = values->min();
                high = values->max();
            } else if (auto* categories = qobject_cast<QCategoryAxis*>(axis)) {
                low = categories->min();
                high = categories->max();
            } else {
                // A bar category axis has no numeric range, so nothing is checked against it.
                continue; // the bars' categories
            }
            if (auto* xy = qobject_cast<QXYSeries*>(series)) {
                for (const QPointF& point : xy->points()) {
                    // A horizontal axis is checked against each point's x, a vertical one against
                    // its y.
                    const double v = axis->orientation() == Qt::Horizontal ? point.x() : point.y();
                    EXPECT_LE(low, v) << series->name().toStdString();
                    EXPECT_GE(high, v) << series->name().toStdString();
                }
            } else if (auto* bars = qobject_cast<QBarSeries*>(series)) {
                // Each bar's value is checked against the value axis the bar series is attached
                // to.
                for (QBarSet* set : bars->barSets())
                    for (int i = 0; i < set->count(); ++i) {
                        EXPECT_LE(low, set->at(i));
                        EXPECT_GE(high, set->at(i));
                    }
            }
        }
    }
}

TEST_F(Charts, BoundariesAreTheMeanBoundariesBothWays)
{
    const RunResults results = example_results();
    const auto chart = draw_chart(boundaries_picture(results));
    EXPECT_EQ(chart->title(), "Mean boundaries");
    const auto lines = line_points(*chart);
    ASSERT_EQ(lines.size(), 4u);
    // The example design has two statistics, each with an upper line and, being two-sided, a lower
    // line that mirrors it: four lines in all.
    const std::vector<std::string> names{"G(0, 0) logrank", "G(1, 0)"};
    for (std::size_t s = 0; s < 2; ++s) {
        std::vector<ChartPoint> upper;
        std::vector<ChartPoint> lower;
        for (const AnalysisResults& a : results.statistics[s].analyses) {
            // A mean boundary of 2.5 at time t gives the points (t, 2.5) and (t, −2.5); every
            // example analysis must have a boundary, since it is dereferenced here.
            upper.push_back({a.time, *a.mean_boundary});
            lower.push_back({a.time, -*a.mean_boundary});
        }
        expect_points(lines.at(names[s] + " upper"), upper, names[s]);
        expect_points(lines.at(names[s] + " lower"), lower, names[s]);
    }
    expect_axes_hold_every_point(*chart);
}

TEST_F(Charts, FutilityBoundaryAndOneSidedBoundaries)
{
    const auto chart = draw_chart(boundaries_picture(futility_results()));
    const auto lines = line_points(*chart);
    // One line per statistic plus a single "Futility" line.
    ASSERT_EQ(lines.size(), 3u) << "one-sided: no lower lines";
    expect_points(lines.at("G(0, 0) logrank"), {{1.5, 2.9}, {3, 2.4}, {4, 2.1}}, "first");
    // The empty boundary at 1.5 drops that analysis, leaving two points instead of three.
    expect_points(lines.at("G(1, 0.5)"), {{3, 2.5}, {4, 2.0}}, "no boundary where nothing was evaluated");
    expect_points(lines.at("Futility"), {{1.5, -0.5}, {3, 0.25}, {4, 0}}, "futility");
    expect_axes_hold_every_point(*chart);
}

TEST_F(Charts, StoppingProbabilitiesKeepUpperLowerAndFutilityApart)
{
    const RunResults example = example_results();
    // The chart returned by draw_chart is a temporary that lives to the end of this statement;
    // line_points copies its points out before it goes.
    const auto two_sided = line_points(*draw_chart(stopping_probabilities_picture(example)));
    ASSERT_EQ(two_sided.size(), 4u);
    const std::vector<ChartPoint>& upper = two_sided.at("G(0, 0) logrank reject upper");
    const std::vector<ChartPoint>& lower = two_sided.at("G(0, 0) logrank reject lower");
    // 10 rejections upwards in the first four analyses, 75 downwards at 4, 4.5 and 5 years.
    EXPECT_DOUBLE_EQ(upper.back().y, 0.10);
    EXPECT_DOUBLE_EQ(lower.back().y, 0.75);
    // At every analysis, the upper and lower shares add up to that analysis's cumulative power.
    for (std::size_t k = 0; k < upper.size(); ++k)
        EXPECT_NEAR(upper[k].y + lower[k].y, *example.statistics[0].analyses[k].cumulative_power, 1e-12) << k;

    const auto chart = draw_chart(stopping_probabilities_picture(futility_results()));
    const auto lines = line_points(*chart);
    ASSERT_EQ(lines.size(), 4u);
    // Traced from the fixture: 3/20 = 0.15, then (3 + 5)/20 = 0.4, which stays 0.4. Futility is
    // 4/20 = 0.2 throughout, and for the second statistic 0, then 1/20 = 0.05.
    expect_points(lines.at("G(0, 0) logrank reject"), {{1.5, 0.15}, {3, 0.4}, {4, 0.4}}, "rejections");
    expect_points(lines.at("G(0, 0) logrank futility"), {{1.5, 0.2}, {3, 0.2}, {4, 0.2}}, "futility");
    expect_points(lines.at("G(1, 0.5) futility"), {{1.5, 0}, {3, 0.05}, {4, 0.05}}, "futility");
    expect_axes_hold_every_point(*chart);
}

TEST_F(Charts, StoppingTimesAreSharesThatAddUpToOne)
{
    const RunResults results = futility_results();
    const auto chart = draw_chart(stopping_times_picture(results));
    // All bars are in one series, with a bar set per statistic and a value per analysis time.
    ASSERT_EQ(chart->series().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(chart->series().front());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 2);
    // Statistic 1: 3 + 4 stop at 1.5, 5 at 3, the 8 still running at 4.
    const std::vector<double> first{0.35, 0.25, 0.4};
    // Second statistic: none stop at 1.5 and one (1/20 = 0.05) at 3; the last time holds the 6
    // rejected there plus the 13 still running, 19/20 = 0.95.
    const std::vector<double> second{0, 0.05, 0.95};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(i), first[static_cast<std::size_t>(i)]);
        EXPECT_DOUBLE_EQ(bars->barSets()[1]->at(i), second[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(bars->barSets()[1]->label(), "G(1, 0.5)");
    auto* categories = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).front());
    ASSERT_NE(categories, nullptr);
    // Categories are the analysis times written in their shortest form.
    EXPECT_EQ(categories->categories(), (QStringList{"1.5", "3", "4"}));
    expect_axes_hold_every_point(*chart);

    const auto example = draw_chart(stopping_times_picture(example_results()));
    for (QBarSet* set : qobject_cast<QBarSeries*>(example->series().front())->barSets()) {
        double sum = 0;
        // For the example design too, each statistic's shares over all its analysis times add up
        // to 1.
        for (int i = 0; i < set->count(); ++i) sum += set->at(i);
        EXPECT_NEAR(sum, 1, 1e-12) << set->label().toStdString();
    }
}

// Each sweep point is a copy of futility_results, with the second statistic's power set to one
// minus the first's so the two lines differ. The powers vector must have at least as many entries
// as values.
SweepResults sweep_of(const std::vector<std::string>& values, const std::vector<double>& powers)
{
    SweepResults sweep;
    // The varied parameter's name becomes the horizontal axis title.
    sweep.varied = {"accrual_rate"};
    for (std::size_t i = 0; i < values.size(); ++i) {
        RunResults results = futility_results();
        results.statistics[0].power = powers[i];
        results.statistics[0].power_se = 0.05;
        results.statistics[1].power = 1 - powers[i];
        results.statistics[1].power_se = 0.01;
        sweep.points.push_back({{values[i]}, results});
    }
    return sweep;
}

TEST_F(Charts, PowerCurveAgainstNumbersWithTwoStandardErrors)
{
    // All three values are numbers, so the x axis is numeric and the points keep the sweep's order
    // rather than being sorted.
    const auto chart = draw_chart(power_curve_picture(sweep_of({"300", "200", "250.5"}, {0.98, 0.5, 0.7})));
    const auto lines = line_points(*chart);
    ASSERT_EQ(lines.size(), 2u);
    expect_points(lines.at("G(0, 0) logrank"), {{300, 0.98}, {200, 0.5}, {250.5, 0.7}}, "power");
    expect_points(lines.at("G(1, 0.5)"), {{300, 1 - 0.98}, {200, 1 - 0.5}, {250.5, 1 - 0.7}}, "power");
    // Error bars: ±2 standard errors, within 0 and 1.
    std::vector<std::pair<double, double>> bars;
    // Each error bar is its own two-point vertical line, one per sweep point.
    for (QAbstractSeries* series : chart->series())
        if (series->name() == "G(0, 0) logrank ±2 SE") {
            const QList<QPointF> points = static_cast<QLineSeries*>(series)->points();
            ASSERT_EQ(points.size(), 2);
            EXPECT_EQ(points[0].x(), points[1].x());
            bars.emplace_back(points[0].y(), points[1].y());
        }
    ASSERT_EQ(bars.size(), 3u);
    // 0.98 ± 2 × 0.05 runs from 0.88 to 1.08, and the top is cut to 1.0; 0.5 gives 0.4 to 0.6.
    EXPECT_NEAR(bars[0].first, 0.88, 1e-12);
    EXPECT_DOUBLE_EQ(bars[0].second, 1.0);
    EXPECT_NEAR(bars[1].first, 0.4, 1e-12);
    EXPECT_NEAR(bars[1].second, 0.6, 1e-12);
    EXPECT_EQ(chart->axes(Qt::Horizontal).front()->titleText(), "accrual_rate");
    expect_axes_hold_every_point(*chart);
}

// Beyond 100 points a line's ±2 standard errors are a band of two lines, not
// a series per bar: Qt Charts takes time quadratic in the number of series.
TEST_F(Charts, ADenseSweepHasErrorBandsNotBars)
{
    std::vector<std::string> values;
    std::vector<double> powers;
    // 101 points, one more than the limit at which bars give way to a band.
    for (int i = 0; i < 101; ++i) {
        values.push_back(std::to_string(100 + i));
        powers.push_back(0.5);
    }
    const auto chart = draw_chart(power_curve_picture(sweep_of(values, powers)));
    std::vector<std::vector<QPointF>> band;
    for (QAbstractSeries* series : chart->series())
        if (series->name() == "G(0, 0) logrank ±2 SE") {
            const QList<QPointF> points = static_cast<QLineSeries*>(series)->points();
            band.emplace_back(points.begin(), points.end());
        }
    // The band is two lines, lower and upper, each with a point per sweep value: 0.5 ± 2 × 0.05.
    ASSERT_EQ(band.size(), 2u);
    ASSERT_EQ(band[0].size(), 101u);
    EXPECT_NEAR(band[0][7].y(), 0.4, 1e-12);
    EXPECT_NEAR(band[1][7].y(), 0.6, 1e-12);
    // Per statistic, one power line plus two band lines: 2 × 3 series.
    EXPECT_EQ(chart->series().size(), 2 * 3);
    // The band lines are left out of the legend.
    for (QLegendMarker* marker : chart->legend()->markers())
        if (marker->label().endsWith(QStringLiteral(" ±2 SE"))) {
            EXPECT_FALSE(marker->isVisible());
        }
}

TEST_F(Charts, PowerCurveAgainstTextsUsesTheirOrder)
{
    // Values holding a comma are not numbers, so the axis is categorical and each point's x is its
    // index in the sweep.
    const auto chart = draw_chart(power_curve_picture(sweep_of({"1, 2", "2, 3"}, {0.4, 0.6})));
    auto* axis = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).front());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categoriesLabels(), (QStringList{"1, 2", "2, 3"}));
    expect_points(line_points(*chart).at("G(0, 0) logrank"), {{0, 0.4}, {1, 0.6}}, "power");
    expect_axes_hold_every_point(*chart);
}

// A label of any length is drawn from its first 60 characters (Qt's layout
// of a label costs the square of its length); labels cut alike stay apart.
TEST_F(Charts, LongCategoriesAreCutOnTheAxisOnly)
{
    // The two long values agree in their first 30000 characters and differ only after the cut.
    const std::string long_value = std::string(30000, '1') + ", 2";
    const std::string other_value = std::string(30000, '1') + ", 3";
    const auto chart = draw_chart(power_curve_picture(sweep_of({long_value, other_value, "4, 5"}, {0.4, 0.5, 0.6})));
    auto* axis = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).front());
    ASSERT_NE(axis, nullptr);
    const QString cut = QString(60, QLatin1Char('1')) + QStringLiteral("…");
    // Cut to 60 characters plus an ellipsis, labels that come out the same get [1] and [2] in
    // sweep order; the short label is left whole, and the points stay at indices 0, 1 and 2.
    EXPECT_EQ(axis->categoriesLabels(), (QStringList{cut + " [1]", cut + " [2]", "4, 5"}));
    expect_points(line_points(*chart).at("G(0, 0) logrank"), {{0, 0.4}, {1, 0.5}, {2, 0.6}}, "power");
}

// Lines of one statistic share a colour and a marker; upper, lower and
// futility differ in their pen, and statistics in their marker's shape, so
// that they are told apart without colour. The legend shows both.
TEST_F(Charts, LinesDifferInPenAndMarkerNotOnlyInColour)
{
    const auto chart = draw_chart(stopping_probabilities_picture(futility_results()));
    std::map<std::string, QLineSeries*> lines;
    for (QAbstractSeries* series : chart->series())
        if (series->type() == QAbstractSeries::SeriesTypeLine)
            lines[series->name().toStdString()] = static_cast<QLineSeries*>(series);
    QLineSeries* first_reject = lines.at("G(0, 0) logrank reject");
    QLineSeries* first_futility = lines.at("G(0, 0) logrank futility");
    QLineSeries* second_reject = lines.at("G(1, 0.5) reject");
    // Reject and futility lines of one statistic differ in pen style but share its colour.
    EXPECT_NE(first_reject->pen().style(), first_futility->pen().style());
    EXPECT_EQ(first_reject->pen().color(), first_futility->pen().color());
    EXPECT_NE(first_reject->pen().color(), second_reject->pen().color());
    // Both lines of one statistic use the same marker image.
    EXPECT_EQ(first_reject->lightMarker(), first_futility->lightMarker());
    ASSERT_FALSE(first_reject->lightMarker().isNull());
    // In grey: the two statistics' markers still differ in shape.
    const auto grey = [](const QImage& image) {
        QImage shape = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < shape.height(); ++y)
            for (int x = 0; x < shape.width(); ++x)
                shape.setPixel(x, y, qAlpha(shape.pixel(x, y)) > 127 ? 0xff000000 : 0);
        return shape;
    };
    EXPECT_NE(grey(first_reject->lightMarker()), grey(second_reject->lightMarker()));
    // The legend takes each entry's shape from its series, so it shows the same markers as the
    // lines.
    EXPECT_EQ(chart->legend()->markerShape(), QLegend::MarkerShapeFromSeries);
}

TEST_F(Charts, EveryFormatWritesAValidFile)
{
    // The directory and the files in it are removed when it goes out of scope.
    QTemporaryDir directory;
    const ChartPicture picture = boundaries_picture(example_results());
    const std::string png = (directory.path() + "/b.png").toStdString();
    const std::string svg = (directory.path() + "/b.svg").toStdString();
    const std::string pdf = (directory.path() + "/b.pdf").toStdString();
    // The format is chosen from each file's extension; an empty string means the file was written,
    // and otherwise the assertion prints the message returned.
    ASSERT_EQ(save_chart(picture, chart_format_for(png), png), "");
    ASSERT_EQ(save_chart(picture, chart_format_for(svg), svg), "");
    ASSERT_EQ(save_chart(picture, chart_format_for(pdf), pdf), "");

    const std::string png_bytes = file_text(png);
    // Every PNG file starts with this eight-byte signature.
    EXPECT_EQ(png_bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const QImage image(QString::fromStdString(png), "PNG");
    // The file's size is fixed by chart_file_size.
    EXPECT_EQ(image.size(), chart_file_size);
    int drawn = 0;
    // More than 1% of the pixels must be other than white.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) drawn += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_GT(drawn, image.width() * image.height() / 100) << "not a blank picture";

    QXmlStreamReader xml(QByteArray::fromStdString(file_text(svg)));
    bool svg_root = false;
    int elements = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            // svg_root can only become true at the very first start element.
            svg_root = svg_root || (elements == 0 && xml.name() == QStringLiteral("svg"));
            ++elements;
        }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(svg_root);
    EXPECT_GT(elements, 50) << "the chart's lines and texts";

    const std::string pdf_bytes = file_text(pdf);
    EXPECT_EQ(pdf_bytes.substr(0, 5), "%PDF-");
    // "%%EOF" must lie in the last 16 bytes; in a file shorter than that, the start position wraps
    // around, find returns npos and the check fails.
    EXPECT_NE(pdf_bytes.find("%%EOF", pdf_bytes.size() - 16), std::string::npos);

    // The upper-case name maps to the SVG format, while a format with no writer gives no value.
    EXPECT_EQ(chart_format_named("SVG"), ChartFormat::svg);
    EXPECT_EQ(chart_format_named("jpeg"), std::nullopt);
}

TEST_F(Charts, WindowShowsATabPerChartAndSavesOne)
{
    QTemporaryDir directory;
    std::vector<FileChoice> choices;
    std::string answer;
    std::vector<std::string> failures;
    // The chooser records each request and returns whatever answer holds at the time of the call,
    // since it is captured by reference; the second callback collects failure messages.
    ChartsWindow window({[&](const FileChoice& choice) {
                             choices.push_back(choice);
                             return std::optional<std::string>(answer);
                         },
                         [&](std::string_view text, std::string_view) { failures.emplace_back(text); }});
    window.show_results(example_results());
    // Results give three tabs, one per chart, in this order.
    ASSERT_EQ(window.tabs().count(), 3);
    EXPECT_EQ(window.tabs().tabText(0), "Mean boundaries");
    EXPECT_EQ(window.tabs().tabText(1), "Cumulative stopping probabilities");
    EXPECT_EQ(window.tabs().tabText(2), "Stopping times");

    answer = (directory.path() + "/times.svg").toStdString();
    // Saving asks for a file exactly once, offering PNG first and SVG and PDF as alternatives; the
    // file is written as SVG because the chosen name ends in .svg.
    EXPECT_TRUE(window.save_tab(2));
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].filter, "PNG images (*.png)");
    EXPECT_EQ(choices[0].other_filters, (std::vector<std::string>{"SVG drawings (*.svg)", "PDF documents (*.pdf)"}));
    EXPECT_NE(file_text(answer).find("<svg"), std::string::npos);

    // The missing directory makes the write fail: save_tab returns false, reports one message
    // naming the path, and leaves no file behind.
    answer = (directory.path() + "/missing/times.png").toStdString();
    EXPECT_FALSE(window.save_tab(2));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].starts_with("The chart file cannot be written.\n" + answer + ": ")) << failures[0];
    EXPECT_FALSE(std::filesystem::exists(answer));

    // Showing new results rebuilds the tabs for them.
    window.show_results(futility_results());
    EXPECT_EQ(window.tabs().count(), 3) << "the charts are replaced, not added";
}

// Escape and the Close button close the window, as they would a dialog.
TEST_F(Charts, EscapeAndTheCloseButtonCloseTheWindow)
{
    // A chooser that never returns a file and a failure reporter that ignores messages: this test
    // saves nothing.
    ChartsWindow window(
        {[](const FileChoice&) { return std::optional<std::string>(); }, [](std::string_view, std::string_view) {}});
    window.show_results(example_results());
    window.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window.tabs(), &escape); // not taken by the tabs: it reaches the window
    EXPECT_FALSE(window.isVisible());

    window.show();
    QPushButton* close = nullptr;
    // The Close button is found by its text; if several matched, the last one would be used.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == "Close") close = button;
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace trialsim::charts
