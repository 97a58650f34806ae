#pragma once
// Charts as files: PNG, SVG and PDF, drawn at one fixed size so that the
// desktop program and the batch tool write the same pictures. Written through
// the atomic file writer: a failure leaves no half-written file. GUI thread
// only, with a QApplication.

#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QSize>

#include "charts/chart_pictures.h"

namespace trialsim::charts {

enum class ChartFormat { png, svg, pdf };

/// The size of a chart file in pixels (PNG, SVG) or points (PDF).
inline constexpr QSize chart_file_size{960, 600};

/// "png", "svg" or "pdf" (in any case); nothing for any other name.
std::optional<ChartFormat> chart_format_named(std::string_view name);

/// The extension without the dot: "png", "svg", "pdf".
std::string_view extension(ChartFormat format);

/// The format that a file name's extension asks for; PNG for any other.
ChartFormat chart_format_for(std::string_view path);

/// The file's bytes.
QByteArray chart_bytes(const ChartPicture& picture, ChartFormat format);

/// Writes the chart to `path`; an empty string on success, otherwise the
/// reason as a short phrase.
std::string save_chart(const ChartPicture& picture, ChartFormat format, const std::string& path);

} // namespace trialsim::charts
