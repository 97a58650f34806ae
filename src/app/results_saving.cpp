#include "app/results_saving.h"

#include <mutex>
#include <optional>
#include <string>

#include "app/control_state.h"
#include "engine/simulation_results.h"
#include "platform/window_layer.h"
#include "results/results_saving.h"
#include "results/run_results.h"

namespace trialsim {

namespace {

ResultsSaveOutcome refuse(WindowLayer& windows, std::string_view text, ResultsSaveOutcome outcome)
{
    windows.message_box(text, save_results_caption, MessageIcon::information);
    return outcome;
}

} // namespace

ResultsSaveOutcome save_results_as(WindowLayer& windows, ControlState& control, const SimulationResults& results)
{
    // Unlike the report's save, nothing is asked before it is clear that there is something to save.
    if (control.simulation_busy != 0)
        return refuse(windows, results_run_in_progress_text, ResultsSaveOutcome::run_in_progress);
    if (control.results_available != 1) return refuse(windows, nothing_to_save_text, ResultsSaveOutcome::no_results);
    if (!results.simulated) return refuse(windows, nothing_simulated_text, ResultsSaveOutcome::no_results);

    const std::optional<std::string> path = windows.choose_file(
        {std::string(save_results_title), "json", std::string(json_filter), {std::string(csv_filter)}});
    if (!path || path->empty()) return ResultsSaveOutcome::cancelled;

    // The chooser ran an event loop of its own: a click given before it may
    // have started a run meanwhile.
    std::optional<RunResults> summary;
    {
        const std::unique_lock lock(control.report_lock, std::try_to_lock);
        if (lock.owns_lock() && control.simulation_busy == 0) summary = summarize_run(results);
    }
    if (!summary) return refuse(windows, results_run_in_progress_text, ResultsSaveOutcome::run_in_progress);
    const std::string error = save_results_file(*summary, results_format_for(*path), *path);
    if (!error.empty()) {
        windows.message_box(std::string(results_write_failed_text) + "\n" + error, save_results_caption,
                            MessageIcon::stop);
        return ResultsSaveOutcome::write_failed;
    }
    return ResultsSaveOutcome::saved;
}

} // namespace trialsim
