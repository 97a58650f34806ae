#pragma once
// The output window: emptied for a run, then filled with the report, one
// record per report line.

#include <string_view>

namespace trialsim {

class WindowLayer;
struct SimulationReport;

inline constexpr std::string_view output_opening_title = "Simulation ... Please wait for a while!";
inline constexpr std::string_view output_running_title = "Simulation in progress, please wait for a while ...";
inline constexpr std::string_view output_report_title = "Simulation Output Report";

/// Brings the output window to the front, configures it for the run (80
/// columns, 60 rows, the in-progress title) and clears it white. False when
/// the layer refuses the configuration.
bool begin_output(WindowLayer& windows);

/// Configures the output window to fit the report (120 columns, line_count +
/// 10 rows, the report title), clears it white and writes lines 1 to
/// line_count in black, each without its trailing blanks as a free-format
/// record: one blank, then the text. False when the layer refuses.
bool show_report(WindowLayer& windows, const SimulationReport& report);

} // namespace trialsim
