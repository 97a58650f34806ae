#pragma once
// "Run > Power Curve...": the design in the dialogs simulated at every value
// of one key over a range, each point from the design's seed (so the points
// share their random numbers), with the table of powers in the output window.
// It is the sweep of `trialsim-batch sweep --vary KEY=FROM:TO:STEP`.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace trialsim {

class WindowLayer;
struct ControlState;
struct CommandLoopContext;
struct SweepResults;

/// The loop's command for a power curve, after those of the design files.
inline constexpr int power_curve_command = 11;

inline constexpr std::string_view power_curve_title = "Power Curve";
inline constexpr std::string_view power_curve_prompt = "Key and range, KEY=FROM:TO:STEP (or texts separated by |):";
inline constexpr std::string_view power_curve_initial = "accrual_rate=200:400:50";
inline constexpr std::string_view power_curve_busy_text =
    "A simulation is in progress: a power curve can be run once it has finished.";
inline constexpr std::string_view power_curve_one_key_text = "A power curve varies one key.";
inline constexpr std::string_view save_power_curve_title = "Save Power Curve As";
inline constexpr std::string_view no_power_curve_text =
    "There is no power curve to save yet: run one with Run > Power Curve... first.";
inline constexpr std::string_view power_curve_busy_save_text =
    "A simulation is in progress: the power curve can be saved once it has finished.";

enum class PowerCurveSaveOutcome { cancelled, saved, run_in_progress, nothing_to_save, write_failed };

/// "Run > Save Power Curve As...", on the GUI thread: the last power curve
/// as the files of `trialsim-batch sweep` (CSV when the name ends in ".csv",
/// the sweep's JSON document otherwise); says why when there is none or a
/// run is in progress.
PowerCurveSaveOutcome save_power_curve_as(WindowLayer& windows, ControlState& control,
                                          const std::shared_ptr<const SweepResults>& power_curve);

/// On the GUI thread: asks for the key and range, checks them (a bad one is
/// said in a message box) and hands them to the command loop. False when
/// nothing was handed over.
bool request_power_curve(WindowLayer& windows, ControlState& control);

/// On the program thread: confirms every point, runs the sweep with the
/// progress line (Stop ends it) and shows the table in the output window,
/// below the last run's report, which stays the report that is saved. The
/// sweep is kept for save_power_curve_as.
/// False when the program must end.
bool run_power_curve(CommandLoopContext& program, const std::string& variation_text);

/// The table: one line per simulated point and statistic, the key's value,
/// the statistic, its power and standard error.
std::vector<std::string> power_curve_lines(const SweepResults& sweep);

} // namespace trialsim
