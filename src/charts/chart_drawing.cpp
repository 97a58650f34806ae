#include "charts/chart_drawing.h"

#include <array>
#include <cmath>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace trialsim::charts {

namespace {

// Colours of distinct lightness (black first), so that greyscale still tells
// most of them apart; the markers and fill patterns tell the rest.
constexpr std::array<QRgb, 6> statistic_colours{0x000000, 0x0072b2, 0xd55e00, 0x009e73, 0xcc79a7, 0xe69f00};
enum class Marker { circle, square, triangle, diamond, triangle_down, hollow_square, hollow_diamond };
constexpr std::array<Marker, 6> statistic_markers{Marker::circle,  Marker::square,        Marker::triangle,
                                                  Marker::diamond, Marker::triangle_down, Marker::hollow_square};
constexpr std::array<Qt::BrushStyle, 6> statistic_fills{
    Qt::SolidPattern, Qt::BDiagPattern, Qt::Dense4Pattern, Qt::CrossPattern, Qt::FDiagPattern, Qt::HorPattern,
};
constexpr QRgb shared_colour = 0x707070;

std::size_t slot(int statistic)
{
    return static_cast<std::size_t>(statistic < 0 ? 0 : statistic) % statistic_colours.size();
}

QColor line_colour(const ChartLine& line)
{
    return QColor::fromRgb(line.statistic < 0 ? shared_colour : statistic_colours[slot(line.statistic)]);
}

Qt::PenStyle pen_style(LineKind kind)
{
    switch (kind) {
    case LineKind::lower: return Qt::DashLine;
    case LineKind::futility: return Qt::DotLine;
    case LineKind::upper:
    case LineKind::power: break;
    }
    return Qt::SolidLine;
}

Marker marker_of(const ChartLine& line)
{
    if (line.statistic < 0) return Marker::hollow_diamond;
    return statistic_markers[slot(line.statistic)];
}

// Drawn at twice the size the chart shows it, for sharp edges in every format.
constexpr int marker_pixels = 20;
constexpr qreal marker_size = 12;

QPainterPath marker_path(Marker marker)
{
    const qreal low = 2;
    const qreal high = marker_pixels - 2;
    const qreal mid = marker_pixels / 2.0;
    QPainterPath path;
    switch (marker) {
    case Marker::circle: path.addEllipse(QRectF(low, low, high - low, high - low)); break;
    case Marker::square:
    case Marker::hollow_square: path.addRect(QRectF(low + 1, low + 1, high - low - 2, high - low - 2)); break;
    case Marker::triangle: path.addPolygon(QPolygonF({{mid, low}, {high, high}, {low, high}, {mid, low}})); break;
    case Marker::triangle_down: path.addPolygon(QPolygonF({{low, low}, {high, low}, {mid, high}, {low, low}})); break;
    case Marker::diamond:
    case Marker::hollow_diamond:
        path.addPolygon(QPolygonF({{mid, low}, {high, mid}, {mid, high}, {low, mid}, {mid, low}}));
        break;
    }
    return path;
}

// The series draws it at each point, and the legend beside the line's pen.
QImage marker_image(Marker marker, const QColor& colour)
{
    QImage image(marker_pixels, marker_pixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hollow = marker == Marker::hollow_square || marker == Marker::hollow_diamond;
    painter.setPen(QPen(colour, hollow ? 2.5 : 1));
    painter.setBrush(hollow ? QBrush(Qt::white) : QBrush(colour));
    painter.drawPath(marker_path(marker));
    return image;
}

QString text(const std::string& value) { return QString::fromStdString(value); }

const QString error_bar_suffix = QStringLiteral(" ±2 SE");

// One pass over the legend: looking up each bar's markers on its own would
// scan every marker once per bar.
void hide_error_bars_from_legend(QChart& chart)
{
    for (QLegendMarker* marker : chart.legend()->markers())
        if (marker->label().endsWith(error_bar_suffix)) marker->setVisible(false);
}

void attach(QChart& chart, QAbstractSeries* series, QAbstractAxis* x_axis, QAbstractAxis* y_axis)
{
    chart.addSeries(series);
    series->attachAxis(x_axis);
    series->attachAxis(y_axis);
}

void add_line(QChart& chart, const ChartLine& line, QAbstractAxis* x_axis, QAbstractAxis* y_axis)
{
    const QColor colour = line_colour(line);
    auto* series = new QLineSeries;
    series->setName(text(line.name));
    QPen pen(colour);
    pen.setWidthF(2);
    pen.setStyle(pen_style(line.kind));
    series->setPen(pen);
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(line.points.size()));
    for (const ChartPoint& point : line.points) points.append(QPointF(point.x, point.y));
    series->replace(points);
    series->setLightMarker(marker_image(marker_of(line), colour));
    series->setMarkerSize(marker_size);
    attach(chart, series, x_axis, y_axis);
}

// Beyond this many points a line's ±2 standard errors are drawn as a band
// (two thin lines) instead of a bar at each point: bars a pixel apart show
// nothing more, and Qt Charts takes time quadratic in the number of series.
constexpr std::size_t most_error_bars = 100;

QLineSeries* error_series(const ChartLine& line, qreal width)
{
    auto* series = new QLineSeries;
    series->setName(text(line.name) + error_bar_suffix);
    QPen pen(line_colour(line));
    pen.setWidthF(width);
    series->setPen(pen);
    return series;
}

void add_error_band(QChart& chart, const ChartLine& line, QAbstractAxis* x_axis, QAbstractAxis* y_axis)
{
    for (const std::vector<ChartPoint>* edge : {&line.error_low, &line.error_high}) {
        QLineSeries* series = error_series(line, 1);
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(edge->size()));
        for (const ChartPoint& point : *edge) points.append(QPointF(point.x, point.y));
        series->replace(points);
        attach(chart, series, x_axis, y_axis);
    }
}

void add_error_bars(QChart& chart, const ChartLine& line, QAbstractAxis* x_axis, QAbstractAxis* y_axis)
{
    if (line.error_low.size() > most_error_bars) {
        add_error_band(chart, line, x_axis, y_axis);
        return;
    }
    for (std::size_t i = 0; i < line.error_low.size() && i < line.error_high.size(); ++i) {
        QLineSeries* bar = error_series(line, 1.5);
        bar->append(line.error_low[i].x, line.error_low[i].y);
        bar->append(line.error_high[i].x, line.error_high[i].y);
        attach(chart, bar, x_axis, y_axis);
    }
}

// Qt Charts steps from tick to tick by adding the interval: a range whose
// ticks would not advance, or would be too many to draw, gets fixed ticks.
bool dynamic_ticks_fit(const AxisRange& range)
{
    constexpr double most_ticks = 100;
    const double ticks = (range.high - range.low) / range.step;
    return std::isfinite(range.low) && std::isfinite(range.high) && range.step > 0 && std::isfinite(ticks) &&
           ticks <= most_ticks && range.low + range.step != range.low && range.high + range.step != range.high;
}

// Ticks at the multiples of the step, whatever the ends of the range.
QValueAxis* value_axis(const AxisRange& range)
{
    auto* axis = new QValueAxis;
    axis->setRange(range.low, range.high);
    axis->setLabelFormat(QStringLiteral("%g"));
    if (!dynamic_ticks_fit(range)) return axis;
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(range.step);
    return axis;
}

// The axis shows a category's first characters: Qt lays a label out in time
// and memory that grow with the square of its length, and a results file may
// hold any text. The files keep the whole value. Labels cut alike get their
// place in the axis, since a category axis takes each label once.
constexpr qsizetype longest_label = 60;

QStringList category_labels(const std::vector<std::string>& categories)
{
    QStringList labels;
    for (const std::string& category : categories) {
        QString label = text(category);
        if (label.size() > longest_label) label = label.left(longest_label) + QStringLiteral("…");
        labels.push_back(label);
    }
    const QStringList cut = labels;
    for (qsizetype i = 0; i < labels.size(); ++i)
        if (cut.count(cut[i]) > 1) labels[i] += QStringLiteral(" [%1]").arg(i + 1);
    return labels;
}

QAbstractAxis* x_axis_for(const ChartPicture& picture)
{
    const QStringList labels = category_labels(picture.categories);
    if (!picture.bars.empty()) {
        auto* axis = new QBarCategoryAxis;
        for (const QString& label : labels) axis->append(label);
        return axis;
    }
    if (!picture.categories.empty()) {
        auto* axis = new QCategoryAxis;
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setStartValue(picture.x_range.low);
        for (qsizetype i = 0; i < labels.size(); ++i) axis->append(labels[i], static_cast<double>(i));
        axis->setRange(picture.x_range.low, picture.x_range.high);
        return axis;
    }
    return value_axis(picture.x_range);
}

void add_bars(QChart& chart, const ChartPicture& picture, QAbstractAxis* x_axis, QAbstractAxis* y_axis)
{
    auto* series = new QBarSeries;
    for (const ChartBars& bars : picture.bars) {
        auto* set = new QBarSet(text(bars.name));
        const QColor colour = QColor::fromRgb(statistic_colours[slot(bars.statistic)]);
        set->setBrush(QBrush(colour, statistic_fills[slot(bars.statistic)]));
        set->setPen(QPen(colour, 1.5));
        for (const double value : bars.values) set->append(value);
        series->append(set);
    }
    attach(chart, series, x_axis, y_axis);
}

} // namespace

std::unique_ptr<QChart> draw_chart(const ChartPicture& picture)
{
    auto chart = std::make_unique<QChart>();
    chart->setTitle(text(picture.title));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTheme(QChart::ChartThemeLight);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Lines show their pen (solid, dashed, dotted) in the legend; bars their fill.
    if (picture.bars.empty()) chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    QAbstractAxis* x_axis = x_axis_for(picture);
    x_axis->setTitleText(text(picture.x_label));
    QValueAxis* y_axis = value_axis(picture.y_range);
    y_axis->setTitleText(text(picture.y_label));
    chart->addAxis(x_axis, Qt::AlignBottom);
    chart->addAxis(y_axis, Qt::AlignLeft);

    // The legend lays itself out again at every series added while it is
    // shown, over all its markers: a sweep's thousands of error bars would
    // take time quadratic in their number. It is shown once all are in.
    chart->legend()->setVisible(false);
    if (!picture.bars.empty()) add_bars(*chart, picture, x_axis, y_axis);
    // Error bars first, so that the lines and their markers are drawn over them.
    for (const ChartLine& line : picture.lines) add_error_bars(*chart, line, x_axis, y_axis);
    for (const ChartLine& line : picture.lines) add_line(*chart, line, x_axis, y_axis);
    hide_error_bars_from_legend(*chart);
    chart->legend()->setVisible(true);
    return chart;
}

} // namespace trialsim::charts
