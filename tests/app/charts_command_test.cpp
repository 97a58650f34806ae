/*
 * Tests show_charts against a headless window layer. The fixture keeps the control state and a
 * results object. choose() calls show_charts with a callback that counts displays and keeps the
 * drawn RunResults. run() fills the results with a small reported simulation and marks them
 * available, as the command loop would after a run. The tests cover: no results yet, a run marked
 * busy, the report lock held by another thread, results marked available but empty, and a
 * successful draw compared with the run's own summary.
 */
#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/charts_command.h"
#include "app/control_state.h"
#include "design/default_design.h"
#include "engine/run_services.h"
#include "numerics/subtractive_generator.h"
#include "platform/headless/headless_window_layer.h"
#include "report/diagnostics.h"
#include "report/report_test_support.h"
#include "report/reported_run.h"
#include "report/simulation_report.h"
#include "results/results_json.h"
#include "results/run_results.h"

namespace trialsim {
namespace {

class ChartsCommand : public ::testing::Test {
protected:
    HeadlessWindowLayer windows;
    ControlState control;
    std::unique_ptr<SimulationResults> results = std::make_unique<SimulationResults>();
    std::optional<RunResults> drawn;
    int displays = 0;

    // Each call of the callback counts as one display and replaces the results kept in drawn.
    ChartsOutcome choose()
    {
        return show_charts(windows, control, *results, [this](const RunResults& shown) {
            ++displays;
            drawn = shown;
        });
    }

    // Twenty replicates at an accrual rate of 40 on the confirmed default design, run through
    // run_reported_simulation.
    void run()
    {
        TrialDesign design = testing::confirmed_default_design();
        load_default_design(design);
        design.accrual_rate = 40.0f;
        design.num_simulations = 20;
        auto report = testing::blank_report();
        SubtractiveGenerator generator;
        NullDiagnostics diagnostics;
        RunServices services{diagnostics, {}, {}};
        *results = run_reported_simulation(design, *report, generator, services);
        // Set by hand, as the command loop sets it once a run has finished.
        control.results_available = 1;
    }

    ::testing::AssertionResult said_only(std::string_view text) const
    {
        const auto boxes = windows.message_boxes();
        // Passes only when exactly one box was shown, with this text and the caption "Charts".
        if (boxes.size() != 1) return ::testing::AssertionFailure() << boxes.size() << " message boxes";
        if (boxes[0].text != text || boxes[0].caption != "Charts")
            return ::testing::AssertionFailure() << "said \"" << boxes[0].text << "\" / \"" << boxes[0].caption << '"';
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ChartsCommand, BeforeAnyRunThereIsNothingToDraw)
{
    EXPECT_EQ(choose(), ChartsOutcome::no_results);
    EXPECT_TRUE(said_only("There is nothing to draw yet: run a simulation first."));
    EXPECT_EQ(displays, 0);
}

TEST_F(ChartsCommand, DuringARunSaysToWait)
{
    run();
    control.simulation_busy = 1;
    EXPECT_EQ(choose(), ChartsOutcome::run_in_progress);
    EXPECT_TRUE(said_only(charts_run_in_progress_text));
    EXPECT_EQ(displays, 0);
}

// The report lock held: a run is rebuilding the results that would be drawn.
TEST_F(ChartsCommand, ResultsBeingRebuiltAreNotDrawn)
{
    run();
    // Held by another thread, as the program thread holds it during a run.
    std::latch locked(1);
    std::latch done(1);
    std::thread holder([&] {
        const std::scoped_lock lock(control.report_lock);
        locked.count_down();
        done.wait();
    });
    locked.wait();
    EXPECT_EQ(choose(), ChartsOutcome::run_in_progress);
    done.count_down();
    holder.join();
    EXPECT_EQ(displays, 0);
}

TEST_F(ChartsCommand, ARunThatSimulatedNothingHasNothingToDraw)
{
    // Availability is set without a run, so the results object is still empty.
    control.results_available = 1;
    EXPECT_EQ(choose(), ChartsOutcome::no_results);
    EXPECT_TRUE(said_only(nothing_simulated_to_draw_text));
}

// The results drawn are those of the results file of the same run.
TEST_F(ChartsCommand, AfterARunDrawsItsResults)
{
    run();
    EXPECT_EQ(choose(), ChartsOutcome::shown);
    EXPECT_TRUE(windows.message_boxes().empty());
    ASSERT_EQ(displays, 1);
    // The drawn results must match, as JSON, the summary of the same simulation results.
    EXPECT_EQ(results_json(*drawn), results_json(summarize_run(*results)));
}

} // namespace
} // namespace trialsim
