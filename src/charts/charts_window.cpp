/*
 * Builds the charts window: a top-level widget with a tab widget above a right-aligned Close
 * button, which show_input refills with one tab per chart picture. Each tab holds a chart view and
 * a save button whose callback carries only the tab's index. save_tab therefore finds the picture
 * in pictures_ at click time, then asks the injected services for a path and for a failure
 * message. Escape without modifiers closes the window, as the Close button does.
 */
#include "charts/charts_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtCharts/QChartView>

#include "charts/chart_drawing.h"
#include "charts/chart_export.h"

namespace trialsim::charts {

namespace {

// Converts by pointer and length, so the view need not end in a null character.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// One chart and the button that saves it.
QWidget* chart_tab(const ChartPicture& picture, std::function<void()> save)
{
    auto* tab = new QWidget;
    // draw_chart returns an owning pointer; release hands the chart to the view, which takes
    // ownership of it.
    auto* view = new QChartView(draw_chart(picture).release());
    view->setRenderHint(QPainter::Antialiasing);
    auto* button = new QPushButton(text(save_chart_button));
    // The tab is the connection's context, so the save callback is dropped when the tab is
    // deleted.
    QObject::connect(button, &QPushButton::clicked, tab, std::move(save));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button);
    // Giving the tab as parent makes this its layout, so the view and button end up owned by the
    // tab and are deleted with it.
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(view);
    layout->addLayout(buttons);
    return tab;
}

} // namespace

// Qt::Window keeps the widget a separate top-level window even when it has a parent.
ChartsWindow::ChartsWindow(ChartsWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(std::move(services)), tabs_(new QTabWidget(this))
{
    setWindowTitle(text(charts_window_title));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    // A window of its own, not a dialog: Escape and a button close it as a dialog's would.
    auto* close_button = new QPushButton(text(close_charts_button));
    QObject::connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(close_button);
    layout->addLayout(closing);
    resize(chart_file_size);
}

void ChartsWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape closes; Shift+Escape and every other key go to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChartsWindow::show_results(const RunResults& results) { show_input(ChartInput(results)); }

void ChartsWindow::show_input(const ChartInput& input)
{
    // removeTab does not delete the page, so each old tab is deleted here, which frees its view
    // and drops its save connection.
    while (tabs_->count() > 0) {
        QWidget* tab = tabs_->widget(0);
        tabs_->removeTab(0);
        delete tab;
    }
    pictures_ = chart_pictures(input);
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        const int index = static_cast<int>(i);
        // The callback captures the index rather than a reference into pictures_, so it stays
        // valid until the next refill replaces the tabs.
        tabs_->addTab(chart_tab(pictures_[i], [this, index] { save_tab(index); }), text(pictures_[i].title));
    }
}

bool ChartsWindow::save_tab(int index)
{
    // An out-of-range index or a missing chooser gives false without showing any dialog.
    if (index < 0 || static_cast<std::size_t>(index) >= pictures_.size() || !services_.choose_file) return false;
    const std::optional<std::string> path = services_.choose_file({std::string(save_chart_title),
                                                                   "png",
                                                                   std::string(png_filter),
                                                                   {std::string(svg_filter), std::string(pdf_filter)}});
    // A cancelled dialog or an empty path is false with no message.
    if (!path || path->empty()) return false;
    const ChartPicture& picture = pictures_[static_cast<std::size_t>(index)];
    // The format follows the path's name, not the filter chosen; an empty result from save_chart
    // means success.
    const std::string problem = save_chart(picture, chart_format_for(*path), *path);
    if (problem.empty()) return true;
    // For example, the message is the failure text, a new line, then "c.svg: " followed by
    // save_chart's description.
    if (services_.show_failure)
        services_.show_failure(std::string(chart_write_failed_text) + "\n" + *path + ": " + problem, save_chart_title);
    return false;
}

} // namespace trialsim::charts
