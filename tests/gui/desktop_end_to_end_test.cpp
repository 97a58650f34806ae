// The user's whole way through the desktop program on Qt (offscreen): default
// input, every category confirmed with OK, a simulation, its report in the
// output window, the report saved as text and compared with trialsim-batch's
// report of the same design, the window saved as a bitmap and printed as text to PDF,
// the introduction, and exit with the settings written.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QImage>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_loop.h"
#include "app/control_state.h"
#include "app/desktop/desktop_automation.h"
#include "app/desktop/desktop_charts.h"
#include "app/design_file_commands.h"
#include "app/desktop_presentation.h"
#include "app/desktop_program.h"
#include "app/desktop_units.h"
#include "app/power_curve.h"
#include "app/sample_size.h"
#include "app/title_buttons.h"
#include "batch/command.h"
#include "charts/charts_window.h"
#include "design/trial_design.h"
#include "engine/simulation_results.h"
#include "numerics/subtractive_generator.h"
#include "dialogs/dialog_resources.h"
#include "platform/qt/qt_dialog_layer.h"
#include "platform/qt/qt_frame_window.h"
#include "platform/qt/qt_unit_view.h"
#include "platform/qt/qt_window_layer.h"
#include "report/simulation_report.h"

namespace trialsim {
namespace {

namespace r = resource;

std::string file_contents(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What trialsim-batch prints for the default design (`default`, then `run`),
// with the desktop program's CR LF line ends.
std::string batch_report_of_default_design(const QString& directory)
{
    std::ostringstream design_file;
    std::ostringstream errors;
    const char* default_args[] = {"trialsim-batch", "default"};
    EXPECT_EQ(batch::run_batch(2, default_args, {design_file, errors}, false), batch::exit_ok);
    const std::string design_path = (directory + "/d.toml").toStdString();
    std::ofstream(design_path) << design_file.str();

    std::ostringstream report;
    const char* run_args[] = {"trialsim-batch", "run", design_path.c_str()};
    EXPECT_EQ(batch::run_batch(3, run_args, {report, errors}, false), batch::exit_ok) << errors.str();
    std::string with_crlf;
    for (const char c : report.str()) {
        if (c == '\n') with_crlf += '\r';
        with_crlf += c;
    }
    return with_crlf;
}

// True when some pixel of `area` is within 60 of `colour` in each channel:
// text is drawn anti-aliased, so a thin glyph may have no pixel of the exact colour.
bool has_colour(const QImage& image, const QRect& area, QRgb colour)
{
    const auto near = [](int a, int b) { return std::abs(a - b) <= 60; };
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (near(qRed(pixel), qRed(colour)) && near(qGreen(pixel), qGreen(colour)) &&
                near(qBlue(pixel), qBlue(colour)))
                return true;
        }
    return false;
}

// The yellow mark in its gray box left of button `command`'s face.
bool marked(qt::QtWindowLayer& windows, int command)
{
    const ButtonRect& f = title_button(command).face;
    return has_colour(windows.canvas_image(title_unit), QRect(QPoint(f.x - 20, f.y), QPoint(f.x - 8, f.y + f.height)),
                      qRgb(255, 255, 0));
}

int pdf_pages(const std::string& pdf)
{
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

class DesktopEndToEnd : public ::testing::Test {
protected:
    int argc = 1;
    char name[32] = "desktop_end_to_end_tests";
    char* argv[2] = {name, nullptr};
    QApplication application{argc, argv};
    QTemporaryDir directory;

    TrialDesign design;
    std::unique_ptr<SimulationReport> report = std::make_unique<SimulationReport>();
    std::unique_ptr<SimulationResults> results = std::make_unique<SimulationResults>();
    SubtractiveGenerator generator;
    ControlState control;
    qt::QtWindowLayer windows;
    qt::QtDialogLayer dialogs;
    DesktopPresentation presentation{windows, control};
    CommandLoopContext program{design, *report, *results, generator, control, dialogs, windows, presentation};

    QString next_file;
    std::vector<FileChoice> choices;

    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        // Settings go to the temporary directory, never to the user's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, directory.path() + "/settings");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, directory.path() + "/settings");
        dialogs.set_frame(&windows.frame());
        presentation.set_power_curve_display(desktop_power_curve(windows));
        windows.set_file_chooser([this](const FileChoice& choice) {
            choices.push_back(choice);
            return std::optional<std::string>(next_file.toStdString());
        });
        windows.set_print_setup([this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(next_file);
            return true;
        });
    }

    void TearDown() override
    {
        request_loop_stop(control);
        EXPECT_TRUE(windows.wait_for_program_thread(std::chrono::seconds(10)));
    }

    void start()
    {
        start_desktop_program(program, desktop_charts(windows));
        windows.show_frame();
        // Start-up is over once the title window takes mouse input and has the focus.
        ASSERT_TRUE(wait_until([&] {
            const qt::UnitView* title = windows.view(title_unit);
            return title && title->has_mouse_handler() && windows.front_unit() == title_unit;
        }));
    }
};

TEST_F(DesktopEndToEnd, FromDefaultInputToExit)
{
    DefaultButtonPresser presser;
    start();

    ASSERT_TRUE(run_title_command(windows, control, default_input_command));
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FALSE(marked(windows, k)) << "button " << k;
        ASSERT_TRUE(run_title_command(windows, control, k)) << "button " << k;
        EXPECT_TRUE(marked(windows, k)) << "button " << k;
    }
    const std::vector<int> confirmed{r::interim_dialog,      r::statistics_dialog, r::method_dialog,
                                     r::use_function_dialog, r::survival_dialog,   r::censoring_dialog,
                                     r::noncompliance_dialog};
    EXPECT_EQ(presser.pressed_in(), confirmed);
    EXPECT_TRUE(presser.other_windows().empty()) << presser.other_windows().front().toStdString();

    ASSERT_TRUE(run_title_command(windows, control, simulation_command));
    EXPECT_TRUE(marked(windows, simulation_command));
    ASSERT_GT(report->line_count, 0);

    // The report is in front, in a window sized for its lines.
    EXPECT_EQ(windows.front_unit(), output_unit);
    EXPECT_EQ(windows.child_window(output_unit)->windowTitle(), "Simulation Output Report");
    const QImage output = windows.canvas_image(output_unit);
    EXPECT_TRUE(has_colour(output, QRect(0, 0, output.width(), 20), qRgb(0, 0, 0)));
    EXPECT_TRUE(wait_until([&] { return !windows.frame().statusBar()->isVisible(); }, 5000))
        << "the progress line stays after the run";

    // Saved as text: the batch tool's report of the same design, in CR LF.
    next_file = directory.path() + "/report.txt";
    ASSERT_TRUE(trigger_menu_item(windows, "Save as a text file..."));
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].title, "Open: Select File for Unit 4");
    const std::string saved = file_contents(next_file);
    EXPECT_EQ(saved, batch_report_of_default_design(directory.path()));
    EXPECT_NE(saved.front(), '\n');

    // The results as CSV: the batch tool's file of the same design.
    next_file = directory.path() + "/results.csv";
    ASSERT_TRUE(trigger_menu_item(windows, "Save Results As..."));
    EXPECT_EQ(choices.back().other_filters, std::vector<std::string>{"CSV files (*.csv)"});
    const std::string batch_csv = (directory.path() + "/batch.csv").toStdString();
    const std::string design_path = (directory.path() + "/d.toml").toStdString();
    std::ostringstream ignored;
    const char* csv_args[] = {"trialsim-batch", "run", design_path.c_str(), "--csv", batch_csv.c_str()};
    EXPECT_EQ(batch::run_batch(5, csv_args, {ignored, ignored}, false), batch::exit_ok);
    EXPECT_EQ(file_contents(next_file), file_contents(QString::fromStdString(batch_csv)));
    EXPECT_EQ(file_contents(next_file).substr(0, 10), "statistic,");

    // The window in front as a bitmap: its whole canvas.
    next_file = directory.path() + "/report.bmp";
    ASSERT_TRUE(trigger_menu_item(windows, "Save as a bitmap file..."));
    EXPECT_EQ(choices.back().default_extension, "bmp");
    EXPECT_EQ(file_contents(next_file).substr(0, 2), "BM");
    const QImage bitmap(next_file, "BMP");
    EXPECT_EQ(bitmap.size(), output.size());
    EXPECT_EQ(bitmap.convertToFormat(QImage::Format_RGB32), output.convertToFormat(QImage::Format_RGB32));

    // Printed to a PDF file, as text: fonts, no picture.
    next_file = directory.path() + "/report.pdf";
    ASSERT_TRUE(trigger_menu_item(windows, "Print simulation results..."));
    const std::string pdf = file_contents(next_file);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_GE(pdf_pages(pdf), 1);
    EXPECT_NE(pdf.find("/FontFile"), std::string::npos);
    EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);

    // The introduction, closed with OK (on the GUI thread, from the menu).
    ASSERT_TRUE(trigger_menu_item(windows, "&Contents..."));
    EXPECT_EQ(presser.pressed_in().back(), r::introduction_dialog);

    // Exit: the settings are written before the frame closes.
    ASSERT_TRUE(trigger_menu_item(windows, "Exit"));
    EXPECT_FALSE(windows.frame().isVisible());
    QSettings settings(QSettings::UserScope, "trialsim", "windowing-layer");
    EXPECT_EQ(settings.value("Messages").toString(), "0");
    EXPECT_TRUE(settings.childGroups().contains("TrialSim"));
    EXPECT_EQ(settings.value("TrialSim/Class").toString(), "Application Per-User Data");
}

// A design file opened from the File menu, run, and its charts drawn and
// one saved: what a user who never types into the dialogs does.
TEST_F(DesktopEndToEnd, OpenDesignRunAndSaveAChart)
{
    DefaultButtonPresser presser;
    start();
    std::ostringstream design_text;
    std::ostringstream errors;
    const char* default_args[] = {"trialsim-batch", "default"};
    ASSERT_EQ(batch::run_batch(2, default_args, {design_text, errors}, false), batch::exit_ok);
    const QString design_path = directory.path() + "/d.toml";
    std::ofstream(design_path.toStdString()) << design_text.str();

    next_file = design_path;
    const int done = control.commands_done;
    ASSERT_TRUE(trigger_menu_item(windows, "Open Design..."));
    ASSERT_TRUE(wait_until([&] { return control.commands_done == done + 1; }));
    EXPECT_TRUE(choices.back().existing);
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(marked(windows, k)) << "button " << k;
    EXPECT_TRUE(presser.pressed_in().empty()) << "no dialog shown";
    EXPECT_TRUE(presser.other_windows().empty()) << presser.other_windows().front().toStdString();

    ASSERT_TRUE(run_title_command(windows, control, simulation_command));
    ASSERT_GT(report->line_count, 0);

    ASSERT_TRUE(trigger_menu_item(windows, "Charts..."));
    auto* charts_window = windows.frame().findChild<charts::ChartsWindow*>();
    ASSERT_NE(charts_window, nullptr);
    EXPECT_TRUE(charts_window->isVisible());
    ASSERT_EQ(charts_window->tabs().count(), 3);

    // The tab's own button saves its chart, in the format the name asks for.
    next_file = directory.path() + "/stopping.pdf";
    charts_window->tabs().setCurrentIndex(1);
    QList<QPushButton*> buttons = charts_window->tabs().widget(1)->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    buttons.front()->click();
    EXPECT_EQ(choices.back().title, "Save Chart As");
    const std::string pdf = file_contents(next_file);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_GT(pdf.size(), 1000u);
}

// Run > Power Curve on an opened design: the table in the output window and
// the curve in a charts window of its own, beside the run's charts.
TEST_F(DesktopEndToEnd, PowerCurveShowsItsTableAndItsChart)
{
    start();
    std::ostringstream design_text;
    std::ostringstream errors;
    const char* default_args[] = {"trialsim-batch", "default"};
    ASSERT_EQ(batch::run_batch(2, default_args, {design_text, errors}, false), batch::exit_ok);
    next_file = directory.path() + "/d.toml";
    std::ofstream(next_file.toStdString()) << design_text.str();
    int done = control.commands_done;
    ASSERT_TRUE(trigger_menu_item(windows, "Open Design..."));
    ASSERT_TRUE(wait_until([&] { return control.commands_done == done + 1; }));

    // The range as the menu item's question hands it to the loop.
    done = control.commands_done;
    {
        const std::scoped_lock lock(control.command_mutex);
        control.power_curve_variation = "accrual_rate=200:400:100";
    }
    record_command(control, {power_curve_command, {}});
    wake_command_loop(control);
    ASSERT_TRUE(wait_until([&] { return control.commands_done == done + 1; }, 20000));

    // The table is shown below the last run's report (the headless tests read
    // it); the report store keeps that report, here none.
    EXPECT_EQ(report->line_count, 0);
    EXPECT_EQ(windows.child_window(output_unit)->windowTitle(), "Simulation Output Report");
    auto* curve = windows.frame().findChild<charts::ChartsWindow*>();
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->isVisible());
    ASSERT_EQ(curve->tabs().count(), 1);
    ASSERT_EQ(curve->pictures().size(), 1u);
    EXPECT_EQ(curve->pictures().front().file_stem, "power-curve");
    ASSERT_FALSE(curve->pictures().front().lines.empty());
    EXPECT_EQ(curve->pictures().front().lines.front().points.size(), 3u);
}

// Run > Sample Size... on an opened design, its dialog confirmed as it opens
// (target 0.8, statistic 1, accrual_rate): the output window shows what
// trialsim-batch size prints for the same design file.
TEST_F(DesktopEndToEnd, SampleSizeAnswerIsTheBatchTools)
{
    start();
    std::ostringstream design_text;
    std::ostringstream errors;
    const char* default_args[] = {"trialsim-batch", "default"};
    ASSERT_EQ(batch::run_batch(2, default_args, {design_text, errors}, false), batch::exit_ok);
    std::string text = design_text.str();
    // Few simulations (the search's fewest) and one analysis: the search's points are quick.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"num_simulations = '100'", "num_simulations = '50'"},
          {"num_analyses = '9'", "num_analyses = '1'"},
          {"analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5'", "analysis_times = '5'"}}) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    next_file = directory.path() + "/small.toml";
    const std::string design_path = next_file.toStdString();
    std::ofstream(design_path) << text;
    int done = control.commands_done;
    ASSERT_TRUE(trigger_menu_item(windows, "Open Design..."));
    ASSERT_TRUE(wait_until([&] { return control.commands_done == done + 1; }));

    DefaultButtonPresser presser;
    done = control.commands_done;
    ASSERT_TRUE(trigger_menu_item(windows, "Sample Size..."));
    ASSERT_TRUE(wait_until([&] { return control.commands_done == done + 1; }, 20000));
    EXPECT_EQ(presser.pressed_in(), std::vector<int>{sample_size_dialog_id});
    EXPECT_TRUE(presser.other_windows().empty()) << presser.other_windows().front().toStdString();

    std::ostringstream printed;
    const char* size_args[] = {"trialsim-batch", "size", design_path.c_str(), "--target-power", "0.8"};
    ASSERT_EQ(batch::run_batch(5, size_args, {printed, errors}, false), batch::exit_ok) << errors.str();
    qt::UnitView* output = windows.view(output_unit);
    ASSERT_NE(output, nullptr);
    QKeyEvent select_all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(output, &select_all);
    EXPECT_EQ(output->selected_text().toStdString(), printed.str());
}
} // namespace
} // namespace trialsim
