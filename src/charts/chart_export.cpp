/*
 * Turns a chart picture into the bytes of a PNG, SVG or PDF file, and writes those bytes through
 * the atomic file writer. Each format builds its own QChart with draw_chart and places it in a
 * throwaway scene sized to chart_file_size. That scene is rendered onto a painter over an
 * in-memory device, and the painter is ended in an inner scope before the bytes are read. Format
 * names and file extensions match in any case, and an unknown one falls back to PNG.
 */
#include "charts/chart_export.h"

#include <algorithm>
#include <cctype>

#include <QBuffer>
#include <QGraphicsScene>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "charts/chart_drawing.h"
#include "files/atomic_file_writer.h"

namespace trialsim::charts {

namespace {

std::string lower_case(std::string_view text)
{
    std::string lower(text);
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Renders a chart of its own, laid out at the file's size, onto `painter`.
void paint_chart(const ChartPicture& picture, QPainter& painter)
{
    QGraphicsScene scene;
    // Released from the unique_ptr because the scene deletes its items when it is destroyed at the
    // end of this function.
    QChart* chart = draw_chart(picture).release();
    scene.addItem(chart); // the scene owns it from here
    // The chart's geometry, the scene rectangle and the render target are all the same area, so
    // the scene maps onto the file one to one with no scaling.
    const QRectF area(QPointF(0, 0), QSizeF(chart_file_size));
    chart->setGeometry(area);
    scene.setSceneRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    // SVG and PDF get no earlier fill, so this gives them the white background the PNG already
    // has.
    painter.fillRect(area, Qt::white);
    scene.render(&painter, area, area);
}

QByteArray png_bytes(const ChartPicture& picture)
{
    QImage image(chart_file_size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paint_chart(picture, painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An empty buffer is what save_chart reports as a chart that could not be drawn.
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray svg_bytes(const ChartPicture& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(chart_file_size);
    generator.setViewBox(QRect(QPoint(0, 0), chart_file_size));
    generator.setTitle(QString::fromStdString(picture.title));
    {
        QPainter painter(&generator);
        paint_chart(picture, painter);
    }
    return bytes;
}

QByteArray pdf_bytes(const ChartPicture& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer is destroyed at the end of this block, which completes the PDF in the buffer.
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromStdString(picture.title));
        writer.setCreator(QStringLiteral("trialsim"));
        // One point per pixel: the page is the chart.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(chart_file_size), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        paint_chart(picture, painter);
    }
    return bytes;
}

} // namespace

std::optional<ChartFormat> chart_format_named(std::string_view name)
{
    const std::string lower = lower_case(name);
    if (lower == "png") return ChartFormat::png;
    if (lower == "svg") return ChartFormat::svg;
    if (lower == "pdf") return ChartFormat::pdf;
    return std::nullopt;
}

std::string_view extension(ChartFormat format)
{
    switch (format) {
    case ChartFormat::svg: return "svg";
    case ChartFormat::pdf: return "pdf";
    case ChartFormat::png: break;
    }
    return "png";
}

ChartFormat chart_format_for(std::string_view path)
{
    // The last dot is used, so "run.v2.SVG" gives "SVG" and then the SVG format; a name with no
    // dot gives PNG.
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return ChartFormat::png;
    return chart_format_named(path.substr(dot + 1)).value_or(ChartFormat::png);
}

QByteArray chart_bytes(const ChartPicture& picture, ChartFormat format)
{
    switch (format) {
    case ChartFormat::svg: return svg_bytes(picture);
    case ChartFormat::pdf: return pdf_bytes(picture);
    case ChartFormat::png: break;
    }
    return png_bytes(picture);
}

std::string save_chart(const ChartPicture& picture, ChartFormat format, const std::string& path)
{
    const QByteArray bytes = chart_bytes(picture, format);
    if (bytes.isEmpty()) return "the chart could not be drawn";
    // The writer's result is passed on: empty on success, otherwise its reason.
    return write_file_atomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace trialsim::charts
