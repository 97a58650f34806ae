#pragma once
// "Save as a text file...": the report of the last run as a text file of CR
// LF records, each line without its trailing blanks and without the leading
// blank the output window shows.

#include <string_view>

namespace trialsim {

class WindowLayer;
struct ControlState;
struct SimulationReport;

inline constexpr std::string_view save_chooser_title = "Open: Select File for Unit 4";
inline constexpr std::string_view writing_error_caption = "Writing Error";
inline constexpr std::string_view run_in_progress_text = "Not writing, simulation is in progress... ";
inline constexpr std::string_view no_results_text = "Not writing, No simulation results... ";
inline constexpr std::string_view write_failed_text = "Not writing, the file cannot be written... ";

enum class SaveOutcome { cancelled, saved, run_in_progress, no_results, write_failed };

/// When a report has been shown and no run is in progress, asks for a file
/// and writes the report into it; otherwise shows why not ("Writing Error",
/// stop icon) without asking for a file. Cancelling the chooser cancels the
/// save. A run that starts while the chooser is open also refuses the save.
/// No file is created or changed unless the report is written: it goes to a
/// temporary file that then replaces the chosen one, so a failed write never
/// leaves it half-written; a failure is shown and the program goes on.
///
/// Runs on the GUI thread. It reads the report under the control state's
/// report lock, taken without waiting: a run holds it from its start until
/// its report is shown.
SaveOutcome save_report_as_text(WindowLayer& windows, ControlState& control, const SimulationReport& report);

} // namespace trialsim
