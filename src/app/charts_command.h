#pragma once
// "View > Charts...": the charts of the last run, in a window that the
// desktop program provides (the charts are drawn with Qt).

#include <functional>
#include <string_view>

namespace trialsim {

class WindowLayer;
struct ControlState;
struct SimulationResults;
struct RunResults;

inline constexpr std::string_view charts_caption = "Charts";
inline constexpr std::string_view nothing_to_draw_text = "There is nothing to draw yet: run a simulation first.";
inline constexpr std::string_view charts_run_in_progress_text =
    "A simulation is in progress: its charts can be drawn once it has finished.";
inline constexpr std::string_view nothing_simulated_to_draw_text =
    "The last run simulated nothing (its report says why): there is nothing to draw.";

/// Shows the charts of a run's results (the window, on the GUI thread).
using ChartsDisplay = std::function<void(const RunResults&)>;

enum class ChartsOutcome { shown, run_in_progress, no_results };

/// Says why when there is nothing to draw (no run yet, a run in progress, a
/// last run that simulated nothing); otherwise hands the last run's results
/// to `display`. Runs on the GUI thread and reads the results under the
/// report lock, taken without waiting, as saving the results does.
ChartsOutcome show_charts(WindowLayer& windows, ControlState& control, const SimulationResults& results,
                          const ChartsDisplay& display);

} // namespace trialsim
