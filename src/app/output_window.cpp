/*
 * Drives the output window through its unit number: begin_output readies it for a run, and
 * show_report later resizes it to the report and writes the lines.
 */
#include "app/output_window.h"

#include <string>

#include "app/desktop_units.h"
#include "app/title_drawing.h"
#include "platform/window_layer.h"
#include "report/simulation_report.h"

namespace trialsim {

bool begin_output(WindowLayer& windows)
{
    windows.focus(output_unit);
    WindowConfig config;
    config.text_columns = 80;
    config.text_rows = 60;
    config.title = output_running_title;
    if (!windows.configure(output_unit, config)) return false;
    windows.set_background_colour(output_unit, colour_white);
    windows.clear(output_unit);
    return true;
}

bool show_report(WindowLayer& windows, const SimulationReport& report)
{
    windows.clear(output_unit);
    WindowConfig config;
    config.text_columns = 120;
    // The window gets ten rows beyond the report's lines, so a 50-line report gets a 60-row
    // window.
    config.text_rows = report.line_count + 10;
    config.title = output_report_title;
    if (!windows.configure(output_unit, config)) return false;
    windows.set_background_colour(output_unit, colour_white);
    windows.clear(output_unit);
    windows.set_text_colour(output_unit, colour_black);
    std::string record;
    // Report lines are numbered from 1. record is reused, reset to the single leading blank before
    // each line.
    for (int i = 1; i <= report.line_count; ++i) {
        record.assign(1, ' ');
        record += report_line(report, i);
        windows.write_record(output_unit, record);
    }
    return true;
}

} // namespace trialsim
