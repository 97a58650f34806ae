/*
 * Tests the power-curve command. A range typed into a text request is checked and queued, and the
 * command loop then simulates each point of the sweep. The results are shown as a table below the
 * run's report, handed to a chart, and can be saved as the batch tool's sweep files. Each test
 * confirms the default design through its six dialogs, sets control.power_curve_variation and
 * drives handle_command with power_curve_command. Refused points, and sweeps whose points would
 * all be one design, end with a single stop message and no progress, so nothing is simulated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/power_curve.h"
#include "app_fixture.h"
#include "design/default_design.h"
#include "design/trial_design.h"
#include "files/scratch_directory.h"
#include "report/simulation_report.h"
#include "results/results_reading.h"
#include "sweep/sweep_files.h"

namespace trialsim {
namespace {

using testing_support::ProgramFixture;

class PowerCurve : public ProgramFixture {
protected:
    // The default design confirmed in its six dialogs, as the user leaves it.
    void confirm_default_design(Presentation& presentation)
    {
        load_default_design(design);
        // Dialog k is answered with OK before command k opens it; if run_command fails for any of
        // the six, the test stops.
        for (int k = 1; k <= 6; ++k) {
            testing_support::press_ok_in(dialogs, k);
            ASSERT_TRUE(run_command(presentation, k));
        }
    }
};

TEST_F(PowerCurve, AskedRangeIsCheckedThenHandedToTheLoop)
{
    windows.answer_text_request("accrual_rate=200:400:0");
    // A step of 0 is refused with the batch tool's --vary wording and nothing is queued, so the
    // pending command stays 0.
    EXPECT_FALSE(request_power_curve(windows, control));
    ASSERT_EQ(windows.message_boxes().size(), 1u);
    EXPECT_EQ(windows.message_boxes().back().text, "--vary accrual_rate=200:400:0: the step is 0");
    EXPECT_EQ(pending_command(control).command, 0);

    windows.answer_text_request(std::nullopt); // Cancel
    EXPECT_FALSE(request_power_curve(windows, control));
    EXPECT_EQ(pending_command(control).command, 0);

    windows.answer_text_request("accrual_rate=200:400:100");
    EXPECT_TRUE(request_power_curve(windows, control));
    EXPECT_EQ(pending_command(control).command, power_curve_command);
    EXPECT_EQ(control.power_curve_variation, "accrual_rate=200:400:100");
    // Each of the three calls put up one text request, the cancelled one included; the first was
    // offered power_curve_initial as its starting text.
    ASSERT_EQ(windows.text_requests().size(), 3u);
    EXPECT_EQ(windows.text_requests().front().initial, power_curve_initial);
}

// What the output window is given to show, line by line.
struct ShownLines : Presentation {
    std::vector<std::string> lines;
    bool show_report(const SimulationReport& shown) override
    {
        lines.clear();
        // Report lines are numbered from 1 to line_count inclusive; the list is cleared first so
        // it holds only the last report shown.
        for (int i = 1; i <= shown.line_count; ++i) lines.emplace_back(report_line(shown, i));
        return true;
    }
};

// The table's powers are the runs' powers; the default design gives 0.75 for
// the logrank statistic at its own accrual rate of 300. The table goes below
// the last run's report, which stays the report that is saved; the sweep is
// kept to be saved as the batch tool's sweep files.
TEST_F(PowerCurve, TableGoesBelowTheRunsReportAndCanBeSaved)
{
    ShownLines presentation;
    confirm_default_design(presentation);
    CommandLoopContext program = context(presentation);
    // One ordinary simulation runs first, so the report already holds a run's report for the table
    // to follow.
    ASSERT_TRUE(handle_command(program, {simulation_command, title_button(simulation_command).face}));
    const std::vector<std::string> run_report = presentation.lines;
    ASSERT_GT(run_report.size(), 10u);

    control.power_curve_variation = "accrual_rate=200:400:100";
    ASSERT_TRUE(handle_command(program, {power_curve_command, {}}));
    EXPECT_TRUE(windows.message_boxes().empty());
    // The table is shown but not stored in the report, so its line count is still that of the
    // run's report.
    EXPECT_EQ(report->line_count, static_cast<int>(run_report.size())) << "the run's report is kept";
    const std::vector<std::string>& shown = presentation.lines;
    // Worked count: the run's lines, then one line between, then three lines ending with the
    // header, then three points (200, 300, 400) with two statistics each, giving six rows.
    ASSERT_EQ(shown.size(), run_report.size() + 1 + 3 + 3 * 2);
    EXPECT_TRUE(std::equal(run_report.begin(), run_report.end(), shown.begin()));
    const std::size_t table = run_report.size() + 1;
    EXPECT_EQ(shown[table + 2], "accrual_rate     statistic  power      se");
    // Rows start at table + 3, two per point, so table + 5 is the first statistic of the second
    // point, accrual rate 300.
    EXPECT_EQ(shown[table + 5], "300              1          0.8500     0.0357");
    // The busy flag is back to 0 once the loop ends, and progress was reported during the runs.
    EXPECT_EQ(control.simulation_busy, 0);
    EXPECT_FALSE(windows.progress().empty());

    const ScratchDirectory scratch;
    const std::string json = scratch / "power-curve.json";
    const std::string csv = scratch / "power-curve.csv";
    // Both paths go through the same call; the checks below show the .json path gets sweep_json
    // text and the .csv path gets sweep_csv text.
    for (const auto& path : {json, csv}) {
        windows.answer_file_chooser(path);
        EXPECT_EQ(save_power_curve_as(windows, control, program.power_curve), PowerCurveSaveOutcome::saved);
    }
    ASSERT_TRUE(program.power_curve);
    EXPECT_EQ(file_text(json), sweep_json(*program.power_curve));
    EXPECT_EQ(file_text(csv), sweep_csv(*program.power_curve));
    // "accrual_rate," is 13 characters, so the CSV header starts with the varied name.
    EXPECT_EQ(file_text(csv).substr(0, 13), "accrual_rate,");
    EXPECT_NE(file_text(json).find("\"trialsim-sweep\""), std::string::npos);
}

TEST_F(PowerCurve, SavingBeforeAnyPowerCurveSaysThereIsNone)
{
    // With no sweep kept, the reason is shown at once and no file is asked for.
    EXPECT_EQ(save_power_curve_as(windows, control, nullptr), PowerCurveSaveOutcome::nothing_to_save);
    ASSERT_EQ(windows.message_boxes().size(), 1u);
    EXPECT_EQ(windows.message_boxes().back().text, no_power_curve_text);
    EXPECT_TRUE(windows.file_choices().empty());
}

// What the chart is handed is what the table says: the points in order, each
// with its value and its run's power.
TEST_F(PowerCurve, ChartIsHandedEverySimulatedPoint)
{
    // Only show_power_curve is overridden, and it records a copy of each sweep handed to the
    // chart.
    struct DrawingPresentation : Presentation {
        std::vector<SweepResults> drawn;
        void show_power_curve(const SweepResults& sweep) override { drawn.push_back(sweep); }
    } presentation;
    confirm_default_design(presentation);
    control.power_curve_variation = "accrual_rate=200:400:100";
    CommandLoopContext program = context(presentation);
    ASSERT_TRUE(handle_command(program, {power_curve_command, {}}));

    ASSERT_EQ(presentation.drawn.size(), 1u);
    const SweepResults& sweep = presentation.drawn.front();
    EXPECT_EQ(sweep.varied, std::vector<std::string>{"accrual_rate"});
    ASSERT_EQ(sweep.points.size(), 3u);
    EXPECT_EQ(sweep.points[1].values, std::vector<std::string>{"300"});
    ASSERT_EQ(sweep.points[1].results.statistics.size(), 2u);
    // 0.85 is the power the table prints as 0.8500 on the row for 300.
    EXPECT_EQ(sweep.points[1].results.statistics[0].power, 0.85);
}

TEST_F(PowerCurve, RefusedPointsAreShownAndNothingRuns)
{
    Presentation presentation;
    confirm_default_design(presentation);
    // 30000:40000:5000 gives the points 30000, 35000 and 40000; the message must begin by counting
    // two refusals and naming point 2 first.
    control.power_curve_variation = "accrual_rate=30000:40000:5000";
    CommandLoopContext program = context(presentation);
    ASSERT_TRUE(handle_command(program, {power_curve_command, {}}));
    ASSERT_EQ(windows.message_boxes().size(), 1u);
    // rfind with position 0 is a starts-with test, so the rest of the message may list further
    // points.
    EXPECT_EQ(windows.message_boxes().back().text.rfind("2 of 3 points are refused; nothing is simulated:\n"
                                                        "point 2 (accrual_rate=35000): [interim_analysis] accrual_rate",
                                                        0),
              0u)
        << windows.message_boxes().back().text;
    // A refused point stops the whole sweep before any run, so no progress appears.
    EXPECT_TRUE(windows.progress().empty());
}

// A curve whose points would all be one simulation is refused as the batch
// tool's sweep refuses it, with its reason, and nothing runs.
TEST_F(PowerCurve, PointlessCurvesAreRefusedWithTheSweepsReason)
{
    const std::pair<std::string, std::string> cases[] = {
        {"haybittle_b=2|3", "haybittle_b is not read by the design of any point: only method 3 (Haybittle type) "
                            "reads it; every point would be the same design"},
        {"error_spending=0.01, 0.04|0.02, 0.03", "error_spending is not read by the design of any point: "
                                                 "only method 1 (Slud and Wei) reads it; every "
                                                 "point would be the same design"},
        {"seed=100|1|5", "seed=1 (point 2) and seed=5 (point 3) draw the same random numbers: the generator "
                         "takes a seed in single precision, so seeds less than about 16 apart may share one "
                         "stream; choose seeds further apart"},
    };
    Presentation presentation;
    confirm_default_design(presentation);
    CommandLoopContext program = context(presentation);
    for (const auto& [variation, reason] : cases) {
        // Counting the boxes before each case checks that each case adds exactly one.
        const std::size_t shown = windows.message_boxes().size();
        control.power_curve_variation = variation;
        ASSERT_TRUE(handle_command(program, {power_curve_command, {}}));
        ASSERT_EQ(windows.message_boxes().size(), shown + 1) << variation;
        EXPECT_EQ(windows.message_boxes().back().text, reason);
        EXPECT_EQ(windows.message_boxes().back().caption, power_curve_title);
        EXPECT_EQ(windows.message_boxes().back().icon, MessageIcon::stop);
        EXPECT_TRUE(windows.progress().empty()) << variation;
        // A refused sweep leaves no power curve to save.
        EXPECT_FALSE(program.power_curve) << variation;
    }
}

} // namespace
} // namespace trialsim
