#pragma once
// "Save Results As...": the results of the last run as a JSON or CSV file,
// the same files as `trialsim-batch run --json/--csv` writes for the design.

#include <string_view>

namespace trialsim {

class WindowLayer;
struct ControlState;
struct SimulationResults;

inline constexpr std::string_view save_results_title = "Save Results As";
inline constexpr std::string_view save_results_caption = "Save Results";
inline constexpr std::string_view json_filter = "JSON files (*.json)";
inline constexpr std::string_view csv_filter = "CSV files (*.csv)";
inline constexpr std::string_view nothing_to_save_text = "There are no results to save yet: run a simulation first.";
inline constexpr std::string_view results_run_in_progress_text =
    "A simulation is in progress: its results can be saved once it has finished.";
inline constexpr std::string_view nothing_simulated_text =
    "The last run simulated nothing (its report says why): there are no results to save.";
inline constexpr std::string_view results_write_failed_text = "The results file cannot be written.";

enum class ResultsSaveOutcome { cancelled, saved, run_in_progress, no_results, write_failed };

/// Says why when there is nothing to save (no run yet, a run in progress,
/// a last run that simulated nothing); otherwise asks for a file and writes
/// the last run's results into it: CSV when its name ends in ".csv", JSON
/// otherwise. A run that starts while the chooser is open also refuses the
/// save. A failed write is shown and leaves the file as it was.
///
/// Runs on the GUI thread. It reads the results under the control state's
/// report lock, taken without waiting, as saving the report does: a run
/// holds it from its start until its report is shown.
ResultsSaveOutcome save_results_as(WindowLayer& windows, ControlState& control, const SimulationResults& results);

} // namespace trialsim
