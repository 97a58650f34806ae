#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/scratch_directory.h"
#include "app/design_file_commands.h"
#include "app/output_lines.h"
#include "app/sample_size.h"
#include "app_fixture.h"
#include "batch/batch_fixture.h"
#include "batch/command.h"
#include "design/default_design.h"
#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "platform/dialog_templates.h"
#include "report/simulation_report.h"

namespace trialsim {
namespace {

namespace fs = std::filesystem;
using testing_support::ProgramFixture;

using BatchOutcome = batch::testing_support::Outcome;

BatchOutcome batch_size(const std::string& design_path, const std::vector<std::string>& options)
{
    std::vector<std::string> args{"size", design_path};
    args.insert(args.end(), options.begin(), options.end());
    return batch::testing_support::batch(args);
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(latin1_text(line));
    return lines;
}

// What the output window is given to show, line by line.
struct ShownLines : Presentation {
    std::vector<std::string> lines;
    bool show_report(const SimulationReport& shown) override
    {
        lines.clear();
        for (int i = 1; i <= shown.line_count; ++i) lines.emplace_back(report_line(shown, i));
        return true;
    }
};

// What the user types in the dialog, and the batch tool's options that say the same.
struct TypedSearch {
    const char* name;
    const char* target;
    const char* statistic;
    int over_radio;
    const char* smallest;
    const char* largest;
    std::vector<std::string> options;
};

class SampleSize : public ProgramFixture {
protected:
    ScratchDirectory scratch; // each test process its own: the cases run in parallel
    fs::path design_path = scratch.path() / "design.toml";
    ShownLines shown;

    // The default design with few simulations and one analysis: the search's points are quick.
    // It is opened as a design file, as the batch tool reads it.
    void open_small_design(const std::string& options = "")
    {
        TrialDesign texts;
        load_default_design(texts);
        std::string text = write_design_file(texts);
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"num_simulations = '100'", "num_simulations = '50'"},
              {"num_analyses = '9'", "num_analyses = '1'"},
              {"analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5'", "analysis_times = '5'"}}) {
            const std::size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        std::ofstream(design_path) << text << options;
        windows.answer_file_chooser(design_path.string());
        ASSERT_TRUE(run(open_design_command));
        ASSERT_TRUE(windows.message_boxes().empty());
    }

    void type(const TypedSearch& typed)
    {
        dialogs.type(size_target_edit, typed.target)
            .type(size_statistic_edit, typed.statistic)
            .select(typed.over_radio)
            .type(size_min_edit, typed.smallest)
            .type(size_max_edit, typed.largest)
            .press(standard_ok_id);
    }

    bool run(int command)
    {
        CommandLoopContext program = context(shown);
        const bool go_on = handle_command(program, {command, {}});
        confirmed_design = program.confirmed;
        return go_on;
    }
};

class SampleSizeAnswer : public SampleSize, public ::testing::WithParamInterface<TypedSearch> {};

// The output window shows what the batch tool prints for the same design
// file and options, line for line; the design's own run report is not there
// to come first.
TEST_P(SampleSizeAnswer, IsTheBatchToolsForTheSameDesignFile)
{
    const TypedSearch& typed = GetParam();
    open_small_design();
    type(typed);
    ASSERT_TRUE(run(sample_size_command));
    EXPECT_TRUE(windows.message_boxes().empty());
    EXPECT_EQ(dialogs.steps_left(), 0u);
    EXPECT_EQ(control.simulation_busy, 0);
    EXPECT_FALSE(windows.progress().empty());

    const BatchOutcome batch = batch_size(design_path.string(), typed.options);
    ASSERT_TRUE(batch.err.empty()) << batch.err;
    ASSERT_FALSE(batch.out.empty());
    EXPECT_EQ(shown.lines, split_lines(batch.out));
}

INSTANTIATE_TEST_SUITE_P(
    Searches, SampleSizeAnswer,
    ::testing::Values(TypedSearch{"Defaults", "0.8", "1", size_rate_radio, "", "", {"--target-power", "0.8"}},
                      TypedSearch{"FinalTimeOfStatisticTwo",
                                  "0.7",
                                  "2",
                                  size_time_radio,
                                  "",
                                  "",
                                  {"--target-power", "0.7", "--statistic", "2", "--over", "analysis_times"}},
                      TypedSearch{"PeriodWithinBounds",
                                  " 0.75 ",
                                  "1",
                                  size_period_radio,
                                  "1",
                                  "6",
                                  {"--target-power", "0.75", "--over", "accrual_period", "--min", "1", "--max", "6"}},
                      // The batch tool exits with 3 here, and still prints why no value is claimed.
                      TypedSearch{"UnreachableTarget",
                                  "0.95",
                                  "1",
                                  size_period_radio,
                                  "",
                                  "0.5",
                                  {"--target-power", "0.95", "--over", "accrual_period", "--max", "0.5"}}),
    [](const ::testing::TestParamInfo<TypedSearch>& param) { return std::string(param.param.name); });

// The output window draws Latin-1: the batch tool's "±" becomes its one Latin-1 byte; ASCII and
// bytes that are not a Latin-1 character in UTF-8 stay as they are.
TEST(OutputLines, Latin1TextOfTheBatchToolsWords)
{
    EXPECT_EQ(latin1_text("power 0.800 \u00b1 0.0152"), "power 0.800 \xb1 0.0152");
    EXPECT_EQ(latin1_text("\u00e9t\u00e9"), "\xe9t\xe9");
    EXPECT_EQ(latin1_text("\u20ac and \xc2"), "\u20ac and \xc2");
}

// A refused request is said in a message box with the batch tool's words, and nothing runs.
TEST_F(SampleSize, RefusedRequestsAreSaidAsTheBatchToolSaysThem)
{
    open_small_design();
    const std::vector<TypedSearch> refused{
        {"target", "1", "1", size_rate_radio, "", "", {"--target-power", "1"}},
        {"statistic", "0.8", "3", size_rate_radio, "", "", {"--target-power", "0.8", "--statistic", "3"}},
        {"bounds",
         "0.8",
         "1",
         size_time_radio,
         "4",
         "3",
         {"--target-power", "0.8", "--over", "analysis_times", "--min", "4", "--max", "3"}},
        {"min", "0.8", "1", size_rate_radio, "-2", "", {"--target-power", "0.8", "--min", "-2"}},
        {"large min", "0.8", "1", size_rate_radio, "40000", "", {"--target-power", "0.8", "--min", "40000"}},
    };
    for (const TypedSearch& typed : refused) {
        SCOPED_TRACE(typed.name);
        const std::size_t boxes = windows.message_boxes().size();
        type(typed);
        ASSERT_TRUE(run(sample_size_command));
        const BatchOutcome batch = batch_size(design_path.string(), typed.options);
        EXPECT_EQ(batch.status, batch::exit_bad_input);
        ASSERT_EQ(windows.message_boxes().size(), boxes + 1);
        EXPECT_EQ("trialsim-batch size: " + windows.message_boxes().back().text + "\n", batch.err);
        EXPECT_EQ(windows.message_boxes().back().caption, sample_size_title);
        EXPECT_TRUE(windows.progress().empty());
        EXPECT_TRUE(shown.lines.empty());
    }
}

TEST_F(SampleSize, TextThatIsNotANumberIsSaidAndCancelDoesNothing)
{
    open_small_design();
    dialogs.type(size_target_edit, "0.8x").press(standard_ok_id);
    ASSERT_TRUE(run(sample_size_command));
    ASSERT_EQ(windows.message_boxes().size(), 1u);
    EXPECT_EQ(windows.message_boxes().back().text, "--target-power: \"0.8x\" is not a number");

    dialogs.type(size_statistic_edit, "1.5").press(standard_ok_id);
    ASSERT_TRUE(run(sample_size_command));
    ASSERT_EQ(windows.message_boxes().size(), 2u);
    EXPECT_EQ(windows.message_boxes().back().text, "--statistic: \"1.5\" is not a number");

    dialogs.type(size_target_edit, "abc").press(standard_cancel_id);
    ASSERT_TRUE(run(sample_size_command));
    EXPECT_EQ(windows.message_boxes().size(), 2u);
    EXPECT_TRUE(windows.progress().empty());
    EXPECT_TRUE(shown.lines.empty());
}

// The dialog starts at the batch tool's defaults, with the usual target.
TEST_F(SampleSize, DialogStartsAtTheBatchToolsDefaults)
{
    open_small_design();
    dialogs.press(standard_cancel_id);
    ASSERT_TRUE(run(sample_size_command));
    ASSERT_FALSE(dialogs.opened_dialogs().empty());
    const OpenedDialog& opened = dialogs.opened_dialogs().back();
    EXPECT_EQ(opened.text(size_target_edit), "0.8");
    EXPECT_EQ(opened.text(size_statistic_edit), "1");
    EXPECT_TRUE(opened.selected(size_rate_radio));
    EXPECT_FALSE(opened.selected(size_time_radio));
    EXPECT_EQ(opened.text(size_min_edit), "");
    EXPECT_EQ(opened.text(size_max_edit), "");
}

// Only a design whose analyses are at numbers of events is offered its last
// count; the dialog of every other design is as it was, three keys to vary.
TEST(SampleSizeDialog, EventCountsAreOfferedOnlyForAnalysesAtEvents)
{
    int radios = 0;
    for (const ControlTemplate& control : sample_size_template(false).controls)
        radios += control.kind == ControlKind::radio_button ? 1 : 0;
    EXPECT_EQ(radios, 3);
    EXPECT_EQ(find_control(sample_size_template(false), size_events_radio), nullptr);
    const ControlTemplate* events = find_control(sample_size_template(true), size_events_radio);
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->text, "analysis_events, its last count");
    EXPECT_EQ(sample_size_template(true).controls.size(), sample_size_template(false).controls.size() + 1);
}

// A design with analyses at numbers of events, opened from its design file:
// the search over its last count shows what the batch tool prints.
TEST_F(SampleSize, LastEventCountIsTheBatchToolsAnswer)
{
    open_small_design("\n[design_options]\nanalysis_events = '150'\n");
    type({"", "0.7", "1", size_events_radio, "", "", {}});
    ASSERT_TRUE(run(sample_size_command));
    EXPECT_TRUE(windows.message_boxes().empty());
    const BatchOutcome batch = batch_size(design_path.string(), {"--target-power", "0.7", "--over", "analysis_events"});
    ASSERT_TRUE(batch.err.empty()) << batch.err;
    ASSERT_EQ(batch.out.rfind("Final analysis at ", 0), 0u) << batch.out;
    EXPECT_EQ(shown.lines, split_lines(batch.out));
}

TEST_F(SampleSize, IncompleteDesignIsRefusedBeforeTheDialog)
{
    ASSERT_TRUE(run(sample_size_command));
    ASSERT_EQ(windows.message_boxes().size(), 1u);
    EXPECT_EQ(windows.message_boxes().back().text, incomplete_input_text);
    EXPECT_TRUE(dialogs.opened_dialogs().empty());
}

TEST_F(SampleSize, RunInProgressRefusesTheMenuCommand)
{
    control.simulation_busy = 1;
    EXPECT_FALSE(request_sample_size(windows, control));
    ASSERT_EQ(windows.message_boxes().size(), 1u);
    EXPECT_EQ(windows.message_boxes().back().text, sample_size_busy_text);
    EXPECT_EQ(pending_command(control).command, 0);

    control.simulation_busy = 0;
    EXPECT_TRUE(request_sample_size(windows, control));
    EXPECT_EQ(pending_command(control).command, sample_size_command);
}

// Stop (or Escape) ends the search at the point under way; nothing is claimed.
TEST_F(SampleSize, StopEndsTheSearch)
{
    open_small_design();
    type({"", "0.8", "1", size_rate_radio, "", "", {}});
    int reports = 0;
    windows.observe_progress([&](int, int) {
        if (++reports == 3) request_run_stop(control);
    });
    ASSERT_TRUE(run(sample_size_command));
    windows.observe_progress(nullptr);
    EXPECT_TRUE(windows.message_boxes().empty());
    EXPECT_EQ(control.simulation_busy, 0);
    EXPECT_FALSE(windows.progress_shown());
    ASSERT_EQ(shown.lines.size(), 1u);
    EXPECT_EQ(shown.lines[0], "Stopped: the sample-size search ended after 0 simulated points; no value is claimed.");
}

} // namespace
} // namespace trialsim
