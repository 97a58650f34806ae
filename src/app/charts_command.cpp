/*
 * Decides whether the last run has charts to draw. If it has, summarizes its results under the
 * report lock and passes the summary to the display callback; otherwise tells the user why in a
 * message box and returns the matching outcome.
 */
#include "app/charts_command.h"

#include <mutex>
#include <optional>

#include "app/control_state.h"
#include "engine/simulation_results.h"
#include "platform/window_layer.h"
#include "results/run_results.h"

namespace trialsim {

namespace {

ChartsOutcome refuse(WindowLayer& windows, std::string_view text, ChartsOutcome outcome)
{
    windows.message_box(text, charts_caption, MessageIcon::information);
    return outcome;
}

} // namespace

ChartsOutcome show_charts(WindowLayer& windows, ControlState& control, const SimulationResults& results,
                          const ChartsDisplay& display)
{
    if (control.simulation_busy != 0)
        return refuse(windows, charts_run_in_progress_text, ChartsOutcome::run_in_progress);
    if (control.results_available != 1) return refuse(windows, nothing_to_draw_text, ChartsOutcome::no_results);
    std::optional<RunResults> summary;
    {
        // A run holds report_lock until its report is shown, so waiting here would stall the GUI
        // thread; failing to get the lock, or a run that started after the first busy check,
        // counts as a run in progress.
        const std::unique_lock lock(control.report_lock, std::try_to_lock);
        if (!lock.owns_lock() || control.simulation_busy != 0)
            return refuse(windows, charts_run_in_progress_text, ChartsOutcome::run_in_progress);
        if (!results.simulated) return refuse(windows, nothing_simulated_to_draw_text, ChartsOutcome::no_results);
        summary = summarize_run(results);
    }
    // The summary is built inside the lock and drawn after it is released, so the chart window
    // never holds report_lock.
    if (display) display(*summary);
    return ChartsOutcome::shown;
}

} // namespace trialsim
