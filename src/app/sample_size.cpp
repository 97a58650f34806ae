/*
 * The Sample Size command, from the menu click to the answer in the output window.
 * request_sample_size, on the GUI thread, records command 12 for the command loop and wakes it.
 * run_sample_size then refuses an incomplete design and builds the design as run. It gets the
 * typed request from ask_sample_size, which picks one of two dialog templates, tracks the chosen
 * radio and reads the edits only on OK. It checks the numbers and the plan, then runs the search
 * under the drawing lock. While the search runs, simulation_busy is set, the progress line shows
 * and the Stop flag is polled.
 */
#include "app/sample_size.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "app/command_loop.h"
#include "app/control_state.h"
#include "app/output_lines.h"
#include "design/design_complete.h"
#include "design/trial_design.h"
#include "dialogs/template_builders.h"
#include "platform/dialog_layer.h"
#include "platform/window_layer.h"
#include "sweep/design_contents.h"
#include "sweep/size_wording.h"

namespace trialsim {

namespace {

using namespace templates;

constexpr int number_length = 12; // the edits' width, in characters
// The group box's text, also given to each radio below, so the box and its radios are tied by this
// one string.
constexpr std::string_view over_group = "Vary (--over)";

// The labels name the batch tool's options, which the refusals name too.
// A design with analyses at numbers of events is also offered the count of
// its last analysis; every other design sees the first three keys only.
template <std::size_t choices> constexpr std::array<ControlTemplate, choices + 11>
sample_size_controls(const std::array<ControlTemplate, choices>& over_radios)
{
    // Five controls before the radios and six after them make the choices + 11 of the return type.
    const std::array<ControlTemplate, 5> before{{
        label("Target power (--target-power):"),
        edit(size_target_edit, "target_power", number_length),
        label("Statistic number (--statistic):"),
        edit(size_statistic_edit, "statistic", number_length),
        group_box(over_group),
    }};
    // OK and Cancel come last, after the min and max edits.
    const std::array<ControlTemplate, 6> after{{
        label("Smallest value, may be empty (--min):"),
        edit(size_min_edit, "min", number_length),
        label("Largest value, may be empty (--max):"),
        edit(size_max_edit, "max", number_length),
        default_button(standard_ok_id, "OK"),
        button(standard_cancel_id, "Cancel"),
    }};
    // Filled in order, so the radios come right after the group box: with 3 choices there are 14
    // controls, the radios at 5..7.
    std::array<ControlTemplate, choices + 11> controls{};
    std::size_t next = 0;
    for (const ControlTemplate& control : before) controls[next++] = control;
    for (const ControlTemplate& control : over_radios) controls[next++] = control;
    for (const ControlTemplate& control : after) controls[next++] = control;
    return controls;
}

// The radios' fourth arguments number them 0..3 within the group.
constexpr ControlTemplate rate_radio = radio(size_rate_radio, "accrual_rate, accrual_period held", 0, over_group);
constexpr ControlTemplate period_radio = radio(size_period_radio, "accrual_period, accrual_rate held", 1, over_group);
constexpr ControlTemplate time_radio = radio(size_time_radio, "analysis_times, its final time", 2, over_group);
constexpr ControlTemplate events_radio = radio(size_events_radio, "analysis_events, its last count", 3, over_group);

// Both dialogs share one id and title; only the fourth radio tells them apart.
constexpr auto calendar_controls = sample_size_controls<3>({{rate_radio, period_radio, time_radio}});
constexpr auto event_controls = sample_size_controls<4>({{rate_radio, period_radio, time_radio, events_radio}});
constexpr DialogTemplate sample_size_dialog{sample_size_dialog_id, sample_size_title, calendar_controls};
constexpr DialogTemplate event_sample_size_dialog{sample_size_dialog_id, sample_size_title, event_controls};

// Ties a radio to the --over key it selects.
struct OverChoice {
    int radio;
    std::string_view key;
};
// ask_sample_size walks this table and skips radios the shown template lacks, so the calendar
// dialog never offers analysis_events.
constexpr std::array<OverChoice, 4> over_choices{{
    {size_rate_radio, "accrual_rate"},
    {size_period_radio, "accrual_period"},
    {size_time_radio, "analysis_times"},
    {size_events_radio, "analysis_events"},
}};

std::string edit_text(DialogLayer& dialogs, DialogHandle dialog, int control_id)
{
    std::array<char, 64> buffer{};
    dialogs.get_control_text(dialog, control_id, buffer);
    std::string text(buffer.data(), buffer.size());
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole text as a number; nothing when it is not one.
std::optional<double> number(const std::string& text)
{
    // An empty text is not a number, even though strtod would read nothing without failing.
    if (text.empty()) return std::nullopt;
    // strtod sets errno only on failure, so it is cleared first; "1e999" then fails with ERANGE.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end must reach the last character: "0.8x" stops at the x and is refused.
    if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

// A request plus the first reading that failed; an empty problem means every text was read.
struct TypedRequest {
    SizeRequest request;
    std::string problem; // the first text that is not a number
};

// Every edit is read even after a failure, but only the first failure is kept, in the order
// target, statistic, min, max.
TypedRequest read_request(DialogLayer& dialogs, DialogHandle dialog, std::string_view over)
{
    TypedRequest typed;
    typed.request.over = std::string(over);
    const auto not_a_number = [&](std::string_view option, const std::string& text) {
        if (typed.problem.empty()) typed.problem = std::string(option) + ": \"" + text + "\" is not a number";
    };
    const std::string target = edit_text(dialogs, dialog, size_target_edit);
    if (const auto value = number(target))
        typed.request.target = *value;
    else
        not_a_number("--target-power", target);
    const std::string statistic = edit_text(dialogs, dialog, size_statistic_edit);
    const auto whole = number(statistic);
    // The statistic must be a whole number below a million in size, so it fits the int: "2.5" and
    // "3e6" are refused.
    if (whole && *whole == std::floor(*whole) && std::abs(*whole) < 1e6)
        typed.request.statistic = static_cast<int>(*whole);
    else
        not_a_number("--statistic", statistic);
    // The member pointers let one loop fill smallest_value and largest_value; an empty edit leaves
    // the request's default.
    for (const auto& [option, edit_id, bound] : {std::tuple{"--min", size_min_edit, &SizeRequest::smallest_value},
                                                 {"--max", size_max_edit, &SizeRequest::largest_value}}) {
        const std::string text = edit_text(dialogs, dialog, edit_id);
        if (text.empty()) continue;
        if (const auto value = number(text))
            typed.request.*bound = *value;
        else
            not_a_number(option, text);
    }
    return typed;
}

// The progress of the point being simulated, at most once per percent.
std::function<void(int, int, int)> progress_reporter(WindowLayer& windows)
{
    // The captured last point and percent survive between calls because the lambda is mutable.
    return [&windows, last_point = -1, last_percent = -1](int point, int done, int total) mutable {
        // 100LL keeps 100 * done from overflowing int: done 37 of total 200 gives 18. A total of 0
        // counts as 100.
        const int percent = total > 0 ? static_cast<int>(100LL * done / total) : 100;
        // A repeat of the same point and percent is skipped, but the final call (done == total) is
        // always shown.
        if (point == last_point && percent == last_percent && done != total) return;
        last_point = point;
        last_percent = percent;
        windows.show_progress(done, total);
    };
}

// Splits at each '\n': "a\n\nb" gives "a", "" and "b"; a final newline adds no empty line, and
// empty text gives no lines.
std::vector<std::string> text_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// The search's points that were simulated before the Stop; nothing is read from them.
std::string stopped_line(const SizeOutcome& outcome)
{
    // A point counts as simulated when it ran at least one simulation.
    int simulated = 0;
    for (const SearchPoint& point : outcome.search.points) simulated += point.power.simulations > 0 ? 1 : 0;
    // One point reads "1 simulated point"; any other count takes the plural.
    return "Stopped: the sample-size search ended after " + std::to_string(simulated) +
           (simulated == 1 ? " simulated point" : " simulated points") + "; no value is claimed.";
}

} // namespace

bool request_sample_size(WindowLayer& windows, ControlState& control)
{
    // Refused here, so no command is recorded while a run holds the loop.
    if (control.simulation_busy != 0) {
        windows.message_box(sample_size_busy_text, sample_size_title, MessageIcon::information);
        return false;
    }
    // The command carries an empty button face, since no title button was pressed.
    record_command(control, {sample_size_command, {}});
    wake_command_loop(control);
    return true;
}

const DialogTemplate& sample_size_template(bool event_counts)
{
    return event_counts ? event_sample_size_dialog : sample_size_dialog;
}

std::optional<SizeRequest> ask_sample_size(DialogLayer& dialogs, WindowLayer& windows, bool event_counts)
{
    const DialogTemplate& shown = sample_size_template(event_counts);
    // The dialog is released on every path before returning.
    const DialogHandle dialog = dialogs.create_dialog(shown);
    // A default SizeRequest supplies the statistic and --over key that are shown first.
    const SizeRequest defaults;
    dialogs.set_control_text(dialog, size_target_edit, sample_size_initial_target);
    dialogs.set_control_text(dialog, size_statistic_edit, std::to_string(defaults.statistic));
    std::string_view over = defaults.over;
    for (const OverChoice& choice : over_choices) {
        // find_control gives null for a radio absent from this template.
        if (find_control(shown, choice.radio) == nullptr) continue;
        if (choice.key == over) dialogs.select_radio(dialog, choice.radio);
        // Called on the layer's dialog thread while this thread waits in run_modal.
        dialogs.attach_handler(dialog, choice.radio,
                               [&over, key = choice.key](DialogHandle, int, DialogEvent) { over = key; });
    }
    const int exit_value = dialogs.run_modal(dialog);
    TypedRequest typed;
    // The edits are read before release_dialog, while the dialog still exists, and only on OK.
    if (exit_value == standard_ok_id) typed = read_request(dialogs, dialog, over);
    dialogs.release_dialog(dialog);
    // Any exit other than OK, including Cancel, gives nothing and no message.
    if (exit_value != standard_ok_id) return std::nullopt;
    if (!typed.problem.empty()) {
        windows.message_box(typed.problem, sample_size_title, MessageIcon::stop);
        return std::nullopt;
    }
    return typed.request;
}

bool run_sample_size(CommandLoopContext& program)
{
    ControlState& control = program.control;
    WindowLayer& windows = program.windows;
    // Returning true keeps the program running after each refusal; only a failure to show the
    // output returns false.
    if (!design_complete(program.design)) {
        windows.message_box(incomplete_input_text, incomplete_input_caption, MessageIcon::information);
        return true;
    }
    // The design that SIMULATION runs, as the batch tool reads it from its design file.
    const auto design = std::make_unique<TrialDesign>(design_as_run(program.confirmed, program.design));
    // The event_driven field picks the template that also offers analysis_events.
    const std::optional<SizeRequest> request = ask_sample_size(program.dialogs, windows, design->event_driven != 0);
    if (!request) return true;
    // The typed numbers are checked before the search is planned; each refusal is shown with its
    // own words.
    if (const std::string problem = check_size_numbers(*request); !problem.empty()) {
        windows.message_box(problem, sample_size_title, MessageIcon::stop);
        return true;
    }
    const DesignFileContents base = design_file_contents(*design);
    const auto planned = plan_size_search(*request, *design, base);
    // plan_size_search gives either a refusal text or a plan.
    if (const auto* refusal = std::get_if<std::string>(&planned)) {
        windows.message_box(*refusal, sample_size_title, MessageIcon::stop);
        return true;
    }
    const SizePlan& plan = std::get<SizePlan>(planned);
    // Clearing the Stop flag first keeps a Stop left over from an earlier run from ending this
    // search.
    control.run_stop_requested = false;
    // The flag is set before the drawing lock is taken, which the title window's bevel drawing
    // relies on to give way instead of waiting.
    control.simulation_busy = 1;
    SizeRunOptions options{
        0, nullptr, progress_reporter(windows), {}, [&control] { return control.run_stop_requested.load(); }};
    SizeOutcome outcome;
    {
        // The lock is held for the whole search, so title drawing on the GUI thread waits or gives
        // way until it ends.
        const std::scoped_lock lock(control.drawing_lock);
        outcome = run_size_search(*request, plan, base, design->seed, design->num_simulations, options);
    }
    // The progress line is closed before the flag is cleared, so a new run cannot start while it
    // still shows.
    windows.end_progress();
    control.simulation_busy = 0;
    std::vector<std::string> lines;
    // A stopped search is reported as such even when it also carries a refusal.
    if (outcome.stopped) {
        lines.push_back(stopped_line(outcome));
    } else if (!outcome.refusal.empty()) {
        // A refusal goes to a message box and writes nothing below the report.
        windows.message_box(size_refusal_text(outcome), sample_size_title, MessageIcon::stop);
        return true;
    } else {
        lines = text_lines(size_outcome_text(outcome, plan));
    }
    // When the lines cannot be shown, the program is ended and false tells the loop to stop.
    if (!show_below_report(program, lines)) {
        windows.end_program();
        return false;
    }
    return true;
}

} // namespace trialsim
