/*
 * draw_plot is the body of trialsim-batch-plot. It checks the format, then reads the input up to a
 * size limit and parses it as chart input. Next it builds the chart pictures and derives one
 * output path per picture. Before any chart is saved, it creates the output directory and checks
 * every path. Qt's application object is made only after all of these checks pass, so bad input or
 * a bad output name never starts Qt. Each chart is then saved in order, and its path is printed on
 * standard output as soon as it is written.
 */
#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "batch/plot_drawing.h"
#include "charts/chart_export.h"
#include "charts/chart_pictures.h"
#include "files/atomic_file_writer.h"
#include "files/bounded_file_reading.h"
#include "results/results_reading.h"

namespace trialsim::batch {

namespace {

// A sweep holds a whole results document per point.
constexpr std::size_t largest_input_file = 256u << 20;

// Turns a read failure into the refusal's words; none gives an empty string. The "256 MiB" text
// matches largest_input_file, 256 << 20 = 268435456 bytes.
std::string reading_failure(const FileReading& reading)
{
    switch (reading.failure) {
    case FileReadFailure::directory: return "is a directory";
    case FileReadFailure::too_large: return "is larger than 256 MiB";
    case FileReadFailure::cannot_open:
    case FileReadFailure::cannot_read:
        // reading.error holds an errno value, so it is read in the generic category for its
        // message.
        return "cannot be read (" + std::error_code(reading.error, std::generic_category()).message() + ")";
    case FileReadFailure::none: break;
    }
    return {};
}

// Qt's widgets need an application object; the offscreen platform needs no
// display, so plotting works on a server or in a job. Only this command pays
// for starting Qt.
// Qt's notes about its environment (no runtime directory, fonts) are not the
// tool's errors: standard error keeps one line per problem.
void quiet_messages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Only critical and fatal messages reach standard error; warnings, info and debug messages are
    // dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

std::unique_ptr<QApplication> offscreen_application()
{
    // When an application already exists, it is reused and null is returned. Otherwise the
    // returned pointer owns the new application and must live while charts are saved.
    if (QCoreApplication::instance() != nullptr) return nullptr;
    // Set before the QApplication is constructed, because the platform is chosen then. This
    // overrides any value the user's environment held.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet_messages);
    // Static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "trialsim-batch";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

std::string chart_path(const PlotRequest& options, const charts::ChartPicture& picture, charts::ChartFormat format)
{
    // For example, output_dir "out", a stem such as "boundaries" and PNG give
    // "out/boundaries.png".
    return (std::filesystem::path(options.output_dir) /
            (picture.file_stem + "." + std::string(charts::extension(format))))
        .string();
}

// The directory is made when missing; every file is checked before any is written.
std::string check_outputs(const PlotRequest& options, const std::vector<std::string>& paths)
{
    std::error_code error;
    // An existing directory is no error; only a failure to create one is refused.
    std::filesystem::create_directories(options.output_dir, error);
    if (error) return "--output-dir: " + options.output_dir + ": " + error.message();
    for (const std::string& path : paths)
        if (const std::string problem = check_output_file(path); !problem.empty()) return path + ": " + problem;
    return {};
}

} // namespace

int draw_plot(const PlotRequest& options, CommandStreams streams)
{
    const std::optional<charts::ChartFormat> format = charts::chart_format_named(options.format);
    if (!format) {
        streams.err << "trialsim-batch plot: --format: \"" << options.format << "\" is not png, svg or pdf\n";
        return exit_bad_input;
    }
    const FileReading reading = read_bounded_file(options.input_path, largest_input_file);
    if (reading.failure != FileReadFailure::none) {
        streams.err << "trialsim-batch plot: " << options.input_path << ": " << reading_failure(reading) << '\n';
        return exit_bad_input;
    }
    const Reading<ChartInput> input = parse_chart_input(reading.text);
    if (const auto* problem = std::get_if<std::string>(&input)) {
        streams.err << "trialsim-batch plot: " << options.input_path << ": " << *problem << '\n';
        return exit_bad_input;
    }
    const std::vector<charts::ChartPicture> pictures = charts::chart_pictures(std::get<ChartInput>(input));
    std::vector<std::string> paths;
    for (const charts::ChartPicture& picture : pictures) paths.push_back(chart_path(options, picture, *format));
    if (const std::string problem = check_outputs(options, paths); !problem.empty()) {
        streams.err << "trialsim-batch plot: " << problem << '\n';
        return exit_bad_input;
    }

    // Held until the function returns, so the application outlives every save_chart call.
    const std::unique_ptr<QApplication> application = offscreen_application();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Stops at the first chart that fails. Charts saved before it stay, and their paths have
        // already been printed.
        if (const std::string problem = charts::save_chart(pictures[i], *format, paths[i]); !problem.empty()) {
            streams.err << "trialsim-batch plot: " << paths[i] << ": " << problem << '\n';
            return exit_write_failed;
        }
        streams.out << paths[i] << '\n';
    }
    return exit_ok;
}

} // namespace trialsim::batch
