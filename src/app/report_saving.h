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

/// Asks for a file, then writes the report into it when a report has been
/// shown and no run is in progress; otherwise shows why not ("Writing Error",
/// stop icon) and leaves the file as it was (a new name gives an empty file).
/// Cancelling the chooser cancels the save. The report goes to a temporary
/// file that then replaces the chosen one, so a failed write never leaves it
/// half-written; a failure is shown and the program goes on.
///
/// Runs on the GUI thread. It reads the report without a lock: the busy flag
/// is set before a run touches the report, and a run starts only on a click
/// that this same thread would have to deliver.
SaveOutcome save_report_as_text(WindowLayer& windows, const ControlState& control, const SimulationReport& report);

} // namespace trialsim
