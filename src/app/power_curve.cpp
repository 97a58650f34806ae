/*
 * Runs a power curve in two halves that meet through ControlState. On the GUI thread,
 * request_power_curve checks the KEY=FROM:TO:STEP text, stores it under command_mutex and queues
 * power_curve_command. On the program thread, run_power_curve rebuilds the design as SIMULATION
 * runs it, expands the grid, runs the sweep under drawing_lock with a progress line and the Stop
 * flag, shows the table below the report and keeps the sweep in program.power_curve under
 * report_lock. save_power_curve_as later copies that pointer and writes it as CSV or JSON;
 * simulation_busy keeps both GUI commands away from a running sweep.
 */
#include "app/power_curve.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

#include "app/command_loop.h"
#include "app/control_state.h"
#include "app/output_lines.h"
#include "app/presentation.h"
#include "app/results_saving.h"
#include "design/design_complete.h"
#include "design/trial_design.h"
#include "files/atomic_file_writer.h"
#include "platform/window_layer.h"
#include "report/simulation_report.h"
#include "results/results_saving.h"
#include "sweep/design_contents.h"
#include "sweep/sweep_files.h"
#include "sweep/sweep_grid.h"
#include "sweep/sweep_run.h"
#include "sweep/variation.h"

namespace trialsim {

namespace {

// A message box shows the first refused points; the rest are counted.
constexpr std::size_t refusals_shown = 8;

std::string refusal_text(const SweepGrid& grid)
{
    // For example, with 12 of 20 points refused, the text lists the first 8 and ends with "... and
    // 4 more".
    std::string text = std::to_string(grid.refused.size()) + " of " + std::to_string(grid.points.size()) +
                       " points are refused; nothing is simulated:";
    for (std::size_t i = 0; i < grid.refused.size() && i < refusals_shown; ++i) {
        text += '\n';
        text += describe_refused_point(grid, grid.refused[i]);
    }
    if (grid.refused.size() > refusals_shown)
        text += "\n... and " + std::to_string(grid.refused.size() - refusals_shown) + " more";
    return text;
}

std::string row(const std::string& value, const std::string& statistic, const std::string& power, const std::string& se)
{
    char line[400];
    // Columns are 16, 10 and 10 characters wide and left-aligned; the 400-byte buffer cuts off
    // anything longer.
    std::snprintf(line, sizeof line, "%-16s %-10s %-10s %s", value.c_str(), statistic.c_str(), power.c_str(),
                  se.c_str());
    return line;
}

// What the results files hold as null is shown as "-".
std::string fixed(std::optional<double> number)
{
    // An absent or non-finite number prints "-"; any other number gets four decimals, so 0.8
    // becomes "0.8000".
    if (!number || !std::isfinite(*number)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", *number);
    return text;
}

// The sweep's progress as one line over all its replicates.
std::function<void(int, int, int, int)> progress_reporter(WindowLayer& windows)
{
    return [&windows, last_percent = -1](int point, int points, int done, int total) mutable {
        // point counts from 1, so the replicates before it number (point - 1) * total. With 5
        // points of 1000 replicates and 250 done at point 3, that gives 2250 of 5000, or 45
        // percent. The window is updated only when the percent changes or the sweep is complete.
        const long long all = static_cast<long long>(points) * total;
        const long long so_far = static_cast<long long>(point - 1) * total + done;
        const int percent = all > 0 ? static_cast<int>(100 * so_far / all) : 100;
        if (percent == last_percent && so_far != all) return;
        last_percent = percent;
        windows.show_progress(static_cast<int>(so_far), static_cast<int>(all));
    };
}

} // namespace

bool request_power_curve(WindowLayer& windows, ControlState& control)
{
    if (control.simulation_busy != 0) {
        windows.message_box(power_curve_busy_text, power_curve_title, MessageIcon::information);
        return false;
    }
    const std::optional<std::string> variation_text = windows.ask_text(
        {std::string(power_curve_title), std::string(power_curve_prompt), std::string(power_curve_initial)});
    if (!variation_text) return false;
    // A text that does not parse is refused here with the parser's own message, so run_power_curve
    // can take the stored text as parsable.
    const auto parsed = parse_variations({*variation_text});
    if (const std::string* problem = std::get_if<std::string>(&parsed)) {
        windows.message_box(*problem, power_curve_title, MessageIcon::stop);
        return false;
    }
    {
        // The text is stored under command_mutex before the command is recorded, so the loop finds
        // it when it takes power_curve_command.
        const std::scoped_lock lock(control.command_mutex);
        control.power_curve_variation = *variation_text;
    }
    record_command(control, {power_curve_command, {}});
    wake_command_loop(control);
    return true;
}

std::vector<std::string> power_curve_lines(const SweepResults& sweep)
{
    // Only the first varied key, and its value at each point, label the rows; the sweep must vary
    // at least one key.
    const std::string& key = sweep.varied.front();
    std::vector<std::string> lines{"Power curve over " + key + ": every point starts from the design's seed.", "",
                                   row(key, "statistic", "power", "se")};
    for (const SweepPointResults& point : sweep.points) {
        const std::vector<StatisticResults>& statistics = point.results.statistics;
        for (std::size_t i = 0; i < statistics.size(); ++i)
            lines.push_back(row(point.values.front(), std::to_string(i + 1), fixed(statistics[i].power),
                                fixed(statistics[i].power_se)));
    }
    return lines;
}

PowerCurveSaveOutcome save_power_curve_as(WindowLayer& windows, ControlState& control,
                                          const std::shared_ptr<const SweepResults>& power_curve)
{
    if (control.simulation_busy != 0) {
        windows.message_box(power_curve_busy_save_text, save_power_curve_title, MessageIcon::information);
        return PowerCurveSaveOutcome::run_in_progress;
    }
    std::shared_ptr<const SweepResults> sweep;
    {
        // With try_to_lock, a report_lock held by the program thread makes the sweep count as
        // absent, and the user is told there is none. The shared_ptr copy keeps the results alive
        // while they are written, even if a new curve replaces them.
        const std::unique_lock lock(control.report_lock, std::try_to_lock);
        if (lock.owns_lock()) sweep = power_curve;
    }
    if (!sweep || sweep->points.empty()) {
        windows.message_box(no_power_curve_text, save_power_curve_title, MessageIcon::information);
        return PowerCurveSaveOutcome::nothing_to_save;
    }
    const std::optional<std::string> path = windows.choose_file(
        {std::string(save_power_curve_title), "json", std::string(json_filter), {std::string(csv_filter)}});
    if (!path || path->empty()) return PowerCurveSaveOutcome::cancelled;
    // A path that results_format_for takes as CSV gets sweep_csv; every other path gets the JSON
    // document.
    const std::string text = results_format_for(*path) == ResultsFormat::csv ? sweep_csv(*sweep) : sweep_json(*sweep);
    if (const std::string error = write_file_atomically(*path, text); !error.empty()) {
        windows.message_box(std::string(results_write_failed_text) + "\n" + *path + ": " + error,
                            save_power_curve_title, MessageIcon::stop);
        return PowerCurveSaveOutcome::write_failed;
    }
    return PowerCurveSaveOutcome::saved;
}

bool run_power_curve(CommandLoopContext& program, const std::string& variation_text)
{
    ControlState& control = program.control;
    WindowLayer& windows = program.windows;
    if (!design_complete(program.design)) {
        windows.message_box(incomplete_input_text, incomplete_input_caption, MessageIcon::information);
        // Returning true after a message keeps the command loop going; only a refused output
        // window returns false.
        return true;
    }
    // The text is parsed again; request_power_curve already checked it, which the std::get below
    // relies on.
    const auto parsed = parse_variations({variation_text});
    // The design that SIMULATION runs, not texts that no dialog has confirmed.
    const auto design = std::make_unique<TrialDesign>(design_as_run(program.confirmed, program.design));
    const SweepGrid grid = build_sweep_grid(design_file_contents(*design), std::get<std::vector<Variation>>(parsed));
    if (!grid.refused.empty()) {
        windows.message_box(refusal_text(grid), power_curve_title, MessageIcon::stop);
        return true;
    }
    // As the batch tool's sweep: a curve whose points would all be one
    // simulation (a key the design does not read, seeds that share a stream).
    for (const std::string& pointless : {grid.unread_key, grid.shared_stream})
        if (!pointless.empty()) {
            windows.message_box(pointless, power_curve_title, MessageIcon::stop);
            return true;
        }
    // The flag is cleared before simulation_busy is set, so a Stop left over from an earlier run
    // does not end this sweep at once.
    control.run_stop_requested = false;
    control.simulation_busy = 1;
    SweepRunOptions options{0, nullptr, progress_reporter(windows),
                            [&control] { return control.run_stop_requested.load(); }};
    SweepOutcome outcome;
    {
        // The whole sweep runs with drawing_lock held; Stop reaches it through the predicate in
        // options, which reads run_stop_requested.
        const std::scoped_lock lock(control.drawing_lock);
        outcome = run_sweep(grid, options);
    }
    windows.end_progress();
    control.simulation_busy = 0;
    // A point that fails without Stop discards the whole curve. After Stop, the points simulated
    // so far are shown with a Stopped line.
    if (outcome.failed_point != 0 && !outcome.stopped) {
        windows.message_box("Point " + std::to_string(outcome.failed_point) + " is not simulated: " + outcome.refusal,
                            power_curve_title, MessageIcon::stop);
        return true;
    }
    auto sweep = std::make_shared<const SweepResults>(sweep_results(grid, std::move(outcome.results)));
    std::vector<std::string> lines = power_curve_lines(*sweep);
    if (outcome.failed_point != 0)
        lines.push_back("Stopped: " + std::to_string(sweep->points.size()) + " of " +
                        std::to_string(grid.points.size()) + " points were simulated.");
    if (!show_below_report(program, lines)) {
        windows.end_program();
        return false;
    }
    {
        const std::scoped_lock lock(control.report_lock);
        // The sweep is published under report_lock, the lock that save_power_curve_as tries before
        // copying the pointer.
        program.power_curve = sweep;
    }
    // The chart is drawn after the lock is released, as Presentation requires; an empty sweep gets
    // the table but no chart.
    if (!sweep->points.empty()) program.presentation.show_power_curve(*sweep);
    return true;
}

} // namespace trialsim
