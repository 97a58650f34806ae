#pragma once
// "Run > Sample Size...": the confirmed design's sample size (or accrual
// period, final analysis time, or count of events of its last analysis) at
// which one statistic's power reaches a target, with its interval, found by
// the search of `trialsim-batch size`
// and worded as it prints it, in the output window below the last run's report.

#include <optional>
#include <string_view>

#include "sweep/size_run.h"

namespace trialsim {

class DialogLayer;
struct DialogTemplate;
class WindowLayer;
struct ControlState;
struct CommandLoopContext;

/// The loop's command for a sample-size search, after the power curve's.
inline constexpr int sample_size_command = 12;

inline constexpr std::string_view sample_size_title = "Sample Size";
inline constexpr std::string_view sample_size_busy_text =
    "A simulation is in progress: a sample size can be searched once it has finished.";
/// The first target that the dialog shows: the batch tool asks for one, and 0.8 is the usual.
inline constexpr std::string_view sample_size_initial_target = "0.8";

/// The dialog's template id, apart from the input dialogs' ids.
inline constexpr int sample_size_dialog_id = 950;

/// The dialog's controls.
enum SampleSizeControl : int {
    size_target_edit = 101,
    size_statistic_edit = 102,
    size_rate_radio = 103,   // --over accrual_rate
    size_period_radio = 104, // --over accrual_period
    size_time_radio = 105,   // --over analysis_times
    size_min_edit = 106,
    size_max_edit = 107,
    size_events_radio = 108, // --over analysis_events, offered for analyses at numbers of events
};

/// On the GUI thread: hands the search to the command loop, or says in a
/// message box that a run is in progress. False when nothing was handed over.
bool request_sample_size(WindowLayer& windows, ControlState& control);

/// The dialog's template: with `event_counts` the one that also offers analysis_events.
const DialogTemplate& sample_size_template(bool event_counts);

/// The dialog, on the loop's thread: the request as typed, or nothing when
/// cancelled or when a text is not a number (said in a message box). With
/// `event_counts` (a design whose analyses are at numbers of events) it also
/// offers the count of the last analysis as the key to vary.
std::optional<SizeRequest> ask_sample_size(DialogLayer& dialogs, WindowLayer& windows, bool event_counts);

/// On the program thread: refuses an incomplete design, asks for the
/// request, checks it and the plan as the batch tool does (a refusal is said
/// in a message box with its words), runs the search with the progress line
/// (Stop ends it) and shows the answer in the output window.
/// False when the program must end.
bool run_sample_size(CommandLoopContext& program);

} // namespace trialsim
