#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "app/command_loop.h"
#include "app/presentation.h"
#include "app/title_buttons.h"
#include "app_fixture.h"
#include "design/default_design.h"
#include "design/design_complete.h"

namespace trialsim {
namespace {

namespace r = resource;
using testing_support::eventually;
using testing_support::press_ok_in;

std::string at(const ButtonRect& face) { return std::to_string(face.x) + "," + std::to_string(face.y); }

// Records the presentation steps the loop takes, in order, as short texts.
class RecordingPresentation final : public Presentation {
public:
    std::vector<std::string> steps;
    bool output_configurable = true;
    /// Runs while a command shows "Processing...": what the GUI thread may do meanwhile.
    std::function<void()> during_command;
    /// Runs as the output window is prepared for a run and as it is filled.
    std::function<void()> during_output;

    void open_windows() override { steps.push_back("open windows"); }
    void draw_title_screen(std::string_view, int top) override { steps.push_back("title " + std::to_string(top)); }
    void draw_button(int command) override { steps.push_back("button " + std::to_string(command)); }
    void draw_button_label(const ButtonRect& face, std::string_view text) override
    {
        steps.push_back("label " + at(face) + " " + std::string(text));
        if (text == processing_label && during_command) during_command();
    }
    void draw_bevel(const ButtonRect& face, BevelState state) override
    {
        steps.push_back("bevel " + at(face) + (state == BevelState::raised ? " raised" : " pressed"));
    }
    void draw_completion_mark(const ButtonRect& face) override { steps.push_back("mark " + at(face)); }
    void clear_completion_mark(const ButtonRect& face) override { steps.push_back("unmark " + at(face)); }
    void enable_title_input() override { steps.push_back("input"); }
    bool begin_output() override
    {
        steps.push_back("begin output");
        if (during_output) during_output();
        return output_configurable;
    }
    bool show_report(const SimulationReport& report) override
    {
        steps.push_back("show " + std::to_string(report.line_count));
        if (during_output) during_output();
        return output_configurable;
    }
};

TEST(WakeSignal, CountNeverExceedsOne)
{
    WakeSignal signal;
    EXPECT_FALSE(signal.try_acquire());
    signal.release();
    signal.release();
    signal.release();
    EXPECT_TRUE(signal.try_acquire());
    EXPECT_FALSE(signal.try_acquire());
    EXPECT_FALSE(signal.try_acquire_for(std::chrono::milliseconds(1)));
}

class CommandLoop : public testing_support::ProgramFixture {
protected:
    RecordingPresentation presentation;
    CommandLoopContext program = context(presentation);
    std::thread loop;

    void start_loop()
    {
        loop = std::thread([this] { command_loop(program); });
    }

    void TearDown() override
    {
        if (!loop.joinable()) return;
        request_loop_stop(control);
        loop.join();
    }

    void press(int command)
    {
        record_command(control, {command, title_button(command).face});
        wake_command_loop(control);
    }

    void confirm_every_category()
    {
        load_default_design(design);
        for (int k = 1; k <= 6; ++k) {
            press_ok_in(dialogs, k);
            ASSERT_TRUE(run_command(presentation, k));
        }
        ASSERT_TRUE(design_complete(design));
        presentation.steps.clear();
    }
};

TEST_F(CommandLoop, StartUpDrawsTheTitleScreenThenTakesInput)
{
    start_up(program);
    const std::vector<std::string> expected{"open windows", "title 16", "button 1", "button 2", "button 3", "button 4",
                                            "button 5",     "button 6", "button 7", "button 8", "input"};
    EXPECT_EQ(presentation.steps, expected);
    EXPECT_EQ(control.simulation_busy, 0);
    EXPECT_EQ(control.results_available, 0);
}

// Presses on two buttons before the loop first waits: the semaphore holds one
// wake-up, and the command handled is the last one hit.
TEST_F(CommandLoop, WakeUpsBeforeTheLoopRunsCollapseIntoTheLastCommand)
{
    press(1);
    press(3);
    start_loop();
    ASSERT_TRUE(eventually([&] { return control.commands_done == 1; }));
    request_loop_stop(control);
    loop.join();

    ASSERT_EQ(dialogs.opened_dialogs().size(), 1u);
    EXPECT_EQ(dialogs.opened_dialogs()[0].template_id, r::method_dialog);
    EXPECT_EQ(control.wakeups, 2); // the collapsed presses, then the stop
    EXPECT_EQ(control.commands_done, 1);
}

// A right-button press wakes the loop with nothing pending: it goes back to
// waiting. A command recorded without a wake-up (a right-button double-click)
// runs at the next wake-up.
TEST_F(CommandLoop, WakeWithoutCommandDoesNothingAndARecordedCommandWaitsForTheNextWake)
{
    start_loop();
    wake_command_loop(control);
    ASSERT_TRUE(eventually([&] { return control.wakeups == 1; }));
    EXPECT_EQ(control.commands_done, 0);

    record_command(control, {default_input_command, title_button(default_input_command).face});
    wake_command_loop(control);
    ASSERT_TRUE(eventually([&] { return control.commands_done == 1; }));
    EXPECT_EQ(control.wakeups, 2);
    EXPECT_TRUE(dialogs.opened_dialogs().empty());
    EXPECT_EQ(windows.pauses(), std::vector{150});
    EXPECT_EQ(pending_command(control).command, 0);
}

// While a simulation is marked busy the loop takes no command and leaves the
// pending one for later.
TEST_F(CommandLoop, BusyLoopLeavesThePendingCommand)
{
    start_loop();
    wake_command_loop(control); // past start-up, which clears the flag
    ASSERT_TRUE(eventually([&] { return control.wakeups == 1; }));
    control.simulation_busy = 1;
    press(1);
    ASSERT_TRUE(eventually([&] { return control.wakeups == 2; }));
    EXPECT_EQ(control.commands_done, 0);
    EXPECT_EQ(pending_command(control).command, 1);

    control.simulation_busy = 0;
    wake_command_loop(control);
    ASSERT_TRUE(eventually([&] { return control.commands_done == 1; }));
    ASSERT_EQ(dialogs.opened_dialogs().size(), 1u);
    EXPECT_EQ(dialogs.opened_dialogs()[0].template_id, r::interim_dialog);
}

// A button recorded while a command runs (the release of the click that
// started it, say) is forgotten when the command ends: the next wake-up runs
// nothing, and a button recorded after the command runs as usual.
TEST_F(CommandLoop, ButtonRecordedDuringACommandDoesNotRunAfterIt)
{
    presentation.during_command = [&] { record_command(control, {4, title_button(4).face}); };
    start_loop();
    press(default_input_command);
    ASSERT_TRUE(eventually([&] { return control.commands_done == 1; }));
    presentation.during_command = nullptr;
    EXPECT_EQ(pending_command(control).command, 0);

    wake_command_loop(control); // a right-button press
    ASSERT_TRUE(eventually([&] { return control.wakeups == 2; }));
    EXPECT_EQ(control.commands_done, 1);
    EXPECT_TRUE(dialogs.opened_dialogs().empty());

    press(5);
    ASSERT_TRUE(eventually([&] { return control.commands_done == 2; }));
    ASSERT_EQ(dialogs.opened_dialogs().size(), 1u);
    EXPECT_EQ(dialogs.opened_dialogs()[0].template_id, r::censoring_dialog);
}

TEST_F(CommandLoop, LoopReturnsWhenStopped)
{
    start_loop();
    request_loop_stop(control);
    loop.join();
    EXPECT_EQ(control.commands_done, 0);
}

// A category command: "Processing..." while its dialog runs, the mark only
// when the dialog confirmed the category, then the label and raised bevel.
TEST_F(CommandLoop, CategoryCommandMarksTheButtonOnlyWhenConfirmed)
{
    const std::string face = at(title_button(1).face);
    ASSERT_TRUE(run_command(presentation, 1)); // no steps: the dialog is closed
    EXPECT_EQ(design.interim_complete, 0);
    const std::vector<std::string> cancelled{"label " + face + " Processing...", "unmark " + face,
                                             "label " + face + " Interim Analys Info.", "bevel " + face + " raised"};
    EXPECT_EQ(presentation.steps, cancelled);

    presentation.steps.clear();
    load_default_design(design);
    press_ok_in(dialogs, 1);
    ASSERT_TRUE(run_command(presentation, 1));
    EXPECT_EQ(design.interim_complete, 1);
    const std::vector<std::string> confirmed{"label " + face + " Processing...", "unmark " + face, "mark " + face,
                                             "label " + face + " Interim Analys Info.", "bevel " + face + " raised"};
    EXPECT_EQ(presentation.steps, confirmed);
}

TEST_F(CommandLoop, DefaultInputChangesNoFlagAndNoMark)
{
    ASSERT_TRUE(run_command(presentation, default_input_command));
    EXPECT_FALSE(design.interim_complete || design.statistics_complete || design.boundary_complete ||
                 design.survival_complete || design.censoring_complete || design.noncompliance_complete);
    EXPECT_EQ(design.accrual_period_text.text(), "3");
    for (const std::string& step : presentation.steps) EXPECT_EQ(step.find("mark"), std::string::npos) << step;
}

TEST_F(CommandLoop, SimulationWithIncompleteInputShowsTheMessageAndRunsNothing)
{
    load_default_design(design);
    for (int k = 1; k <= 5; ++k) {
        press_ok_in(dialogs, k);
        ASSERT_TRUE(run_command(presentation, k));
    }
    presentation.steps.clear();
    ASSERT_TRUE(run_command(presentation, simulation_command));

    const auto boxes = windows.message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Input data is NOT complete, please check!  ");
    EXPECT_EQ(boxes[0].caption, "Input Error Message");
    EXPECT_EQ(boxes[0].icon, MessageIcon::information);
    EXPECT_EQ(report->line_count, 0);
    EXPECT_EQ(control.results_available, 0);
    const std::string face = at(title_button(simulation_command).face);
    const std::vector<std::string> expected{"label " + face + " Processing...", "unmark " + face,
                                            "label " + face + " SIMULATION", "bevel " + face + " raised"};
    EXPECT_EQ(presentation.steps, expected);
}

// Two runs: the mark is erased at each and drawn again after each report;
// busy is clear and results stay available afterwards.
TEST_F(CommandLoop, SimulationShowsTheReportAndMarksTheButtonAtEveryRun)
{
    confirm_every_category();
    const std::string face = at(title_button(simulation_command).face);
    for (int run = 1; run <= 2; ++run) {
        presentation.steps.clear();
        ASSERT_TRUE(run_command(presentation, simulation_command));
        ASSERT_GT(report->line_count, 0);
        const std::vector<std::string> expected{"label " + face + " Processing...",
                                                "unmark " + face,
                                                "begin output",
                                                "show " + std::to_string(report->line_count),
                                                "mark " + face,
                                                "label " + face + " SIMULATION",
                                                "bevel " + face + " raised"};
        EXPECT_EQ(presentation.steps, expected) << "run " << run;
        EXPECT_EQ(control.simulation_busy, 0);
        EXPECT_EQ(control.results_available, 1);
    }
    EXPECT_EQ(windows.beeps(), 2);
}

// Saving takes the report only when it is free: a run holds it from before
// the output window is cleared until the window shows the new report.
TEST_F(CommandLoop, RunHoldsTheReportUntilItIsShown)
{
    confirm_every_category();
    const auto report_free = [&] {
        return std::async(std::launch::async,
                          [&] {
                              const bool free = control.report_lock.try_lock();
                              if (free) control.report_lock.unlock();
                              return free;
                          })
            .get();
    };
    std::vector<bool> free_while_running;
    presentation.during_output = [&] { free_while_running.push_back(report_free()); };
    ASSERT_TRUE(run_command(presentation, simulation_command));
    EXPECT_EQ(free_while_running, (std::vector{false, false}));
    EXPECT_TRUE(report_free());
}

// Progress reaches the layer while the run goes on, ends at all replicates
// done, and is taken away once the report is shown.
TEST_F(CommandLoop, SimulationReportsProgressUpToEveryReplicate)
{
    confirm_every_category();
    ASSERT_TRUE(run_command(presentation, simulation_command));
    const auto progress = windows.progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), (std::pair{design.num_simulations, design.num_simulations}));
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_LT(progress[i - 1].first, progress[i].first);
    EXPECT_FALSE(windows.progress_shown());
}

// A refused output window ends the program: the loop returns at once.
TEST_F(CommandLoop, RefusedOutputWindowEndsTheProgram)
{
    confirm_every_category();
    presentation.output_configurable = false;
    start_loop();
    press(simulation_command);
    loop.join();
    EXPECT_TRUE(windows.program_ended());
    EXPECT_EQ(control.commands_done, 0);
    EXPECT_EQ(report->line_count, 0);
}

} // namespace
} // namespace trialsim
