#pragma once
// A chart picture as a Qt Charts chart. Every statistic keeps one colour and
// one marker shape across the charts, and every kind of line (upper, lower,
// futility) one line style, so that the charts also read in greyscale print.
// Widgets: GUI thread only, with a QApplication.

#include <memory>

#include <QtCharts/QChart>

#include "charts/chart_pictures.h"

namespace trialsim::charts {

/// The chart, not yet in a scene or view. Each line carries its marker, which
/// the legend shows on the line's pen; error bars stay out of the legend.
std::unique_ptr<QChart> draw_chart(const ChartPicture& picture);

} // namespace trialsim::charts
