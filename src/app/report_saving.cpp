#include "app/report_saving.h"

#include <fstream>
#include <optional>
#include <string>

#include "app/control_state.h"
#include "platform/window_layer.h"
#include "report/report_text.h"

namespace trialsim {
namespace {

// A chosen file that will not be written is still created when missing, as
// opening it for writing does; an existing one keeps its contents.
void touch(const std::string& path)
{
    std::ofstream(path, std::ios::app);
}

SaveOutcome refuse(WindowLayer& windows, const std::string& path, std::string_view text, SaveOutcome outcome)
{
    touch(path);
    windows.message_box(text, writing_error_caption, MessageIcon::stop);
    return outcome;
}

} // namespace

SaveOutcome save_report_as_text(WindowLayer& windows, const ControlState& control, const SimulationReport& report)
{
    const std::optional<std::string> path = windows.choose_file({std::string(save_chooser_title), "txt",
                                                                 "Text files (*.txt)"});
    if (!path || path->empty()) return SaveOutcome::cancelled;

    if (control.simulation_busy != 0)
        return refuse(windows, *path, run_in_progress_text, SaveOutcome::run_in_progress);
    if (control.results_available != 1)
        return refuse(windows, *path, no_results_text, SaveOutcome::no_results);

    if (const std::string error = save_report_text(report, *path); !error.empty()) {
        windows.message_box(std::string(write_failed_text) + "\n" + error, writing_error_caption,
                            MessageIcon::stop);
        return SaveOutcome::write_failed;
    }
    return SaveOutcome::saved;
}

} // namespace trialsim
