#include "app/report_saving.h"

#include <mutex>
#include <optional>
#include <string>

#include "app/control_state.h"
#include "platform/window_layer.h"
#include "report/report_text.h"

namespace trialsim {
namespace {

// Why nothing can be saved now, if so.
std::optional<SaveOutcome> refusal(const ControlState& control)
{
    if (control.simulation_busy != 0) return SaveOutcome::run_in_progress;
    if (control.results_available != 1) return SaveOutcome::no_results;
    return std::nullopt;
}

SaveOutcome refuse(WindowLayer& windows, SaveOutcome why)
{
    const std::string_view text = why == SaveOutcome::run_in_progress ? run_in_progress_text : no_results_text;
    windows.message_box(text, writing_error_caption, MessageIcon::stop);
    return why;
}

// Writes the report unless a run holds it: nothing then, otherwise what went
// wrong ("" when nothing did). The chooser runs an event loop of its own, so
// a click given before it may have started a run meanwhile.
std::optional<std::string> write_unless_running(ControlState& control, const SimulationReport& report,
                                                const std::string& path)
{
    const std::unique_lock lock(control.report_lock, std::try_to_lock);
    if (!lock.owns_lock() || control.simulation_busy != 0) return std::nullopt;
    return save_report_text(report, path);
}

} // namespace

SaveOutcome save_report_as_text(WindowLayer& windows, ControlState& control, const SimulationReport& report)
{
    if (const std::optional<SaveOutcome> why = refusal(control)) return refuse(windows, *why);
    const std::optional<std::string> path =
        windows.choose_file({std::string(save_chooser_title), "txt", "Text files (*.txt)"});
    if (!path || path->empty()) return SaveOutcome::cancelled;

    const std::optional<std::string> error = write_unless_running(control, report, *path);
    if (!error) return refuse(windows, SaveOutcome::run_in_progress);
    if (!error->empty()) {
        windows.message_box(std::string(write_failed_text) + "\n" + *error, writing_error_caption, MessageIcon::stop);
        return SaveOutcome::write_failed;
    }
    return SaveOutcome::saved;
}

} // namespace trialsim
