#pragma once
// The desktop program's charts: a window with one tab per chart of the last
// run, each of which can be saved as PNG, SVG or PDF; Escape or its Close
// button closes it. GUI thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QWidget>

#include "charts/chart_pictures.h"
#include "platform/window_layer.h"

class QTabWidget;

namespace trialsim::charts {

inline constexpr std::string_view charts_window_title = "Charts";
inline constexpr std::string_view save_chart_title = "Save Chart As";
inline constexpr std::string_view save_chart_button = "Save Chart As...";
inline constexpr std::string_view png_filter = "PNG images (*.png)";
inline constexpr std::string_view svg_filter = "SVG drawings (*.svg)";
inline constexpr std::string_view pdf_filter = "PDF documents (*.pdf)";
inline constexpr std::string_view close_charts_button = "Close";
inline constexpr std::string_view chart_write_failed_text = "The chart file cannot be written.";

/// How the window asks for a file name and says that a save failed: the
/// windowing layer's chooser and message box, so that the program's file
/// dialogs look and behave alike.
struct ChartsWindowServices {
    std::function<std::optional<std::string>(const FileChoice&)> choose_file;
    std::function<void(std::string_view text, std::string_view caption)> show_failure;
};

class ChartsWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChartsWindow(ChartsWindowServices services, QWidget* parent = nullptr);

    /// Draws the charts of `results` in place of those shown before.
    void show_results(const RunResults& results);
    /// Draws the charts of a run's results or of a sweep (its power curve)
    /// in place of those shown before.
    void show_input(const ChartInput& input);

    /// Asks for a file and saves the chart of tab `index` in the format its
    /// name asks for (PNG when it names none of the three); false when
    /// cancelled or the write failed (then said in a message box).
    bool save_tab(int index);

    QTabWidget& tabs() { return *tabs_; }
    const std::vector<ChartPicture>& pictures() const { return pictures_; }

private:
protected:
    void keyPressEvent(QKeyEvent* event) override;

    ChartsWindowServices services_;
    QTabWidget* tabs_;
    std::vector<ChartPicture> pictures_;
};

} // namespace trialsim::charts
