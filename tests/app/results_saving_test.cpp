/*
 * Tests how `save_results_as` saves run results through a headless window layer, checking the
 * outcome it returns, the message boxes it shows and the files it writes. The fixture holds the
 * window layer, the control state, the results and a scratch directory. `run` fills the results
 * the way a finished command would. `save_to` queues the chooser's answer and then saves.
 * `shown_only` checks that exactly one box appeared, with the "Save Results" caption. The cases
 * cover nothing to save, a run in progress (before and while choosing), cancelling, saving as JSON
 * or CSV, and a failed write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/control_state.h"
#include "app/results_saving.h"
#include "design/default_design.h"
#include "engine/run_services.h"
#include "files/scratch_directory.h"
#include "numerics/subtractive_generator.h"
#include "platform/headless/headless_window_layer.h"
#include "report/diagnostics.h"
#include "report/report_test_support.h"
#include "report/reported_run.h"
#include "report/simulation_report.h"
#include "results/results_csv.h"
#include "results/results_json.h"
#include "results/run_results.h"

namespace trialsim {
namespace {

namespace fs = std::filesystem;

// Reads the file in binary mode, so the bytes compare exactly with what `results_json` and
// `results_csv` return, with no newline translation.
std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ResultsSaving : public ::testing::Test {
protected:
    HeadlessWindowLayer windows;
    ControlState control;
    std::unique_ptr<SimulationResults> results = std::make_unique<SimulationResults>();
    ScratchDirectory scratch;
    // Binds to the scratch directory's path; members are built in declaration order, so `scratch`
    // exists before this reference is taken.
    const fs::path& directory = scratch.path();

    // A small run of the sample design, as the command loop leaves it.
    void run()
    {
        TrialDesign design = testing::confirmed_default_design();
        load_default_design(design);
        design.accrual_rate = 40.0f;
        design.num_simulations = 20;
        auto report = testing::blank_report();
        SubtractiveGenerator generator;
        NullDiagnostics diagnostics;
        // The last two services are value-initialized; only the diagnostics sink is given, and it
        // discards everything.
        RunServices services{diagnostics, {}, {}};
        *results = run_reported_simulation(design, *report, generator, services);
        // Set by hand, because `run_reported_simulation` fills the results but leaves the control
        // flags alone.
        control.results_available = 1;
    }

    ResultsSaveOutcome save_to(const fs::path& file)
    {
        // The answer must be queued before the save, because the chooser reads it when it opens;
        // tests that expect no chooser check that `file_choices` stays empty.
        windows.answer_file_chooser(file.string());
        return save_results_as(windows, control, *results);
    }

    ::testing::AssertionResult shown_only(std::string_view text, MessageIcon icon) const
    {
        const auto boxes = windows.message_boxes();
        // Any count other than one fails, so a second box shown after the first also fails the
        // check.
        if (boxes.size() != 1) return ::testing::AssertionFailure() << boxes.size() << " message boxes";
        if (boxes[0].text != text || boxes[0].caption != "Save Results" || boxes[0].icon != icon)
            return ::testing::AssertionFailure() << "shown \"" << boxes[0].text << "\" / \"" << boxes[0].caption << '"';
        return ::testing::AssertionSuccess();
    }
};

// Nothing to save: said at once, without asking for a file first.
TEST_F(ResultsSaving, BeforeAnyRunSaysThereIsNothingToSaveYet)
{
    // The results are still empty and `results_available` is 0, so the chooser must never open.
    EXPECT_EQ(save_to(directory / "r.json"), ResultsSaveOutcome::no_results);
    EXPECT_TRUE(shown_only("There are no results to save yet: run a simulation first.", MessageIcon::information));
    EXPECT_TRUE(windows.file_choices().empty());
    EXPECT_FALSE(fs::exists(directory / "r.json"));
}

TEST_F(ResultsSaving, DuringARunSaysToWait)
{
    run();
    control.simulation_busy = 1;
    EXPECT_EQ(save_to(directory / "r.json"), ResultsSaveOutcome::run_in_progress);
    EXPECT_TRUE(shown_only(results_run_in_progress_text, MessageIcon::information));
    EXPECT_TRUE(windows.file_choices().empty());
}

// A run that starts while the chooser is open: the save is refused and no
// file is written.
TEST_F(ResultsSaving, RunStartedWhileChoosingRefusesTheSave)
{
    run();
    // The hook sets the busy flag while the chooser is open, so the save must check the flag again
    // after the chooser returns.
    windows.while_choosing_file([&] { control.simulation_busy = 1; });
    EXPECT_EQ(save_to(directory / "r.json"), ResultsSaveOutcome::run_in_progress);
    EXPECT_TRUE(shown_only(results_run_in_progress_text, MessageIcon::information));
    EXPECT_FALSE(fs::exists(directory / "r.json"));
}

TEST_F(ResultsSaving, ALastRunThatSimulatedNothingHasNothingToSave)
{
    // The flag says results exist but the results hold no simulation, so the save shows
    // `nothing_simulated_text` rather than the "run first" text.
    control.results_available = 1; // a report was shown, but the run refused the design
    EXPECT_EQ(save_to(directory / "r.json"), ResultsSaveOutcome::no_results);
    EXPECT_TRUE(shown_only(nothing_simulated_text, MessageIcon::information));
}

TEST_F(ResultsSaving, ChooserOffersJsonThenCsv)
{
    run();
    save_to(directory / "r.json");
    const auto choices = windows.file_choices();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].title, "Save Results As");
    EXPECT_EQ(choices[0].default_extension, "json");
    EXPECT_EQ(choices[0].filter, "JSON files (*.json)");
    EXPECT_EQ(choices[0].other_filters, std::vector<std::string>{"CSV files (*.csv)"});
}

// The name decides the format; the files are those of the batch tool.
TEST_F(ResultsSaving, WritesJsonOrCsvByTheName)
{
    run();
    const RunResults summary = summarize_run(*results);
    // "R.CSV" is written as CSV, so the extension match ignores case; "results" has no extension
    // and is written as JSON.
    const std::pair<const char*, std::string> cases[] = {
        {"r.json", results_json(summary)},
        {"r.csv", results_csv(summary)},
        {"R.CSV", results_csv(summary)},
        {"results", results_json(summary)},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(save_to(directory / name), ResultsSaveOutcome::saved) << name;
        EXPECT_EQ(contents(directory / name), expected) << name;
    }
    EXPECT_TRUE(windows.message_boxes().empty());
}

TEST_F(ResultsSaving, CancelledChooserWritesNothing)
{
    run();
    // An empty answer is how the headless chooser reports a cancel.
    windows.answer_file_chooser(std::nullopt);
    EXPECT_EQ(save_results_as(windows, control, *results), ResultsSaveOutcome::cancelled);
    EXPECT_TRUE(windows.message_boxes().empty());
    EXPECT_TRUE(fs::is_empty(directory));
}

TEST_F(ResultsSaving, FailedWriteIsShownAndLeavesNothingBehind)
{
    run();
    // The parent folder "missing" does not exist, so opening the file fails; the message adds the
    // path and the system's error text, and the scratch directory must stay empty.
    const fs::path file = directory / "missing" / "r.json";
    EXPECT_EQ(save_to(file), ResultsSaveOutcome::write_failed);
    const auto boxes = windows.message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The results file cannot be written.\n" + file.string() + ": No such file or directory");
    EXPECT_EQ(boxes[0].icon, MessageIcon::stop);
    EXPECT_TRUE(fs::is_empty(directory));
}

} // namespace
} // namespace trialsim
