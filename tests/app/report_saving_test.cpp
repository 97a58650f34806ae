/*
 * Tests save_report_as_text, which writes a SimulationReport to a file picked in the headless
 * chooser. The fixture fills a report, marks results available and primes the chooser with a path
 * in a scratch directory. Each test then checks the SaveOutcome, the message boxes shown and the
 * file's bytes. Refusals for missing results or a busy run come before the chooser opens. A run
 * that starts while the chooser is open, by setting the busy flag or by holding
 * control.report_lock, still refuses the save and no file is created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/control_state.h"
#include "app/report_saving.h"
#include "files/scratch_directory.h"
#include "platform/headless/headless_window_layer.h"
#include "report/simulation_report.h"

namespace trialsim {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path)
{
    // Binary mode keeps CR LF pairs as they are, so record endings can be compared byte for byte;
    // write below uses it for the same reason.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

class ReportSaving : public ::testing::Test {
protected:
    HeadlessWindowLayer windows;
    ControlState control;
    std::unique_ptr<SimulationReport> report = std::make_unique<SimulationReport>();
    ScratchDirectory scratch;
    // Members are built in declaration order, so scratch must come before directory, and directory
    // before file, which is built from it.
    const fs::path& directory = scratch.path();
    fs::path file = directory / "report.txt";

    void lines(std::initializer_list<std::string_view> texts)
    {
        begin_report(*report);
        for (std::string_view text : texts) store_line(*report, next_line(*report), text);
        // Saving is refused without results, so filling a report also marks results available.
        control.results_available = 1;
    }

    SaveOutcome save()
    {
        // The chooser is primed with report.txt before the save asks for a file.
        windows.answer_file_chooser(file.string());
        return save_report_as_text(windows, control, *report);
    }

    ::testing::AssertionResult shown_only(std::string_view text) const
    {
        const auto boxes = windows.message_boxes();
        // Passes only when exactly one box was shown, with the given text, the Writing Error
        // caption and the stop icon.
        if (boxes.size() != 1) return ::testing::AssertionFailure() << boxes.size() << " message boxes";
        if (boxes[0].text != text || boxes[0].caption != "Writing Error" || boxes[0].icon != MessageIcon::stop)
            return ::testing::AssertionFailure() << "shown \"" << boxes[0].text << "\" / \"" << boxes[0].caption << '"';
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ReportSaving, ChooserIsAskedForUnitFour)
{
    lines({"x"});
    save();
    const auto choices = windows.file_choices();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].title, "Open: Select File for Unit 4");
}

// CR LF records without trailing blanks and without the window's leading blank.
TEST_F(ReportSaving, SavedFileHoldsTheLinesAsCrLfRecords)
{
    lines({"  Power   ", "", "last line  "});
    EXPECT_EQ(save(), SaveOutcome::saved);
    // The leading blanks of "  Power" are kept and only the trailing ones are dropped; the empty
    // line becomes an empty record.
    EXPECT_EQ(contents(file), "  Power\r\n\r\nlast line\r\n");
    EXPECT_TRUE(windows.message_boxes().empty());
}

// A shorter second report leaves nothing of the first behind.
TEST_F(ReportSaving, SaveAfterTwoRunsHoldsTheSecondReportOnly)
{
    write(file, "first report, a long line\r\nand a second line\r\n");
    lines({"second"});
    EXPECT_EQ(save(), SaveOutcome::saved);
    // The file is truncated: none of the earlier, longer text remains.
    EXPECT_EQ(contents(file), "second\r\n");
}

TEST_F(ReportSaving, ReportWithoutLinesGivesAnEmptyFile)
{
    write(file, "earlier\r\n");
    lines({});
    EXPECT_EQ(save(), SaveOutcome::saved);
    EXPECT_EQ(contents(file), "");
}

// Nothing to save: the reason comes at once, no file is asked for and none
// is created or changed.
struct RefusalCase {
    const char* name;
    int busy;
    int results;
    SaveOutcome outcome;
    const char* text;
};

constexpr const char* run_in_progress = "Not writing, simulation is in progress... ";

// A busy run wins over missing results: during the first run results is 0, yet the outcome is
// run_in_progress.
const RefusalCase refusal_cases[] = {
    {"before_any_run", 0, 0, SaveOutcome::no_results, "Not writing, No simulation results... "},
    {"during_the_first_run", 1, 0, SaveOutcome::run_in_progress, run_in_progress},
    {"during_a_later_run", 1, 1, SaveOutcome::run_in_progress, run_in_progress},
};

class NothingToSave : public ReportSaving, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(NothingToSave, IsSaidBeforeTheChooserAndNoFileIsTouched)
{
    const RefusalCase& c = GetParam();
    lines({"old report"});
    control.results_available = c.results;
    control.simulation_busy = c.busy;
    const fs::path kept = directory / "kept.txt";
    write(kept, "kept\r\n");
    // The chooser is primed with kept.txt, so had it been opened, the save would have changed that
    // file.
    windows.answer_file_chooser(kept.string());
    EXPECT_EQ(save_report_as_text(windows, control, *report), c.outcome);
    EXPECT_TRUE(shown_only(c.text));
    EXPECT_TRUE(windows.file_choices().empty());
    EXPECT_EQ(contents(kept), "kept\r\n");
    // report.txt is never created, because no chooser was opened.
    EXPECT_FALSE(fs::exists(file));
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Cases, NothingToSave, ::testing::ValuesIn(refusal_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A run that starts while the chooser is open: its busy flag, or its hold on
// the report before the flag is seen, refuses the save, and the chosen file
// is not created.
TEST_F(ReportSaving, RunStartedWhileChoosingRefusesTheSave)
{
    lines({"old report"});
    windows.answer_file_chooser(file.string());
    // The callback runs while the chooser is open, after the first checks have passed, so the busy
    // flag must be checked again once a file is chosen.
    windows.while_choosing_file([&] { control.simulation_busy = 1; });
    EXPECT_EQ(save_report_as_text(windows, control, *report), SaveOutcome::run_in_progress);
    EXPECT_TRUE(shown_only("Not writing, simulation is in progress... "));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ReportSaving, ReportHeldByARunIsNotRead)
{
    lines({"old report"});
    std::promise<void> release;
    std::thread run;
    std::promise<void> held;
    windows.answer_file_chooser(file.string());
    windows.while_choosing_file([&] {
        // The run thread takes report_lock and signals held, then keeps the lock until release is
        // set after the save returns.
        run = std::thread([&] {
            const std::scoped_lock lock(control.report_lock);
            held.set_value();
            release.get_future().wait();
        });
        // Waiting on held makes sure the lock is taken before the chooser returns.
        held.get_future().wait();
    });
    // release is set only after this call returns, so the save must give up on the held lock
    // rather than wait for it, or the test would never finish.
    const SaveOutcome outcome = save_report_as_text(windows, control, *report);
    release.set_value();
    // Joining before the promises leave scope keeps the thread's references to them valid.
    run.join();
    EXPECT_EQ(outcome, SaveOutcome::run_in_progress);
    EXPECT_TRUE(shown_only("Not writing, simulation is in progress... "));
    EXPECT_FALSE(fs::exists(file));
}

// Cancelling just cancels: no question, no message, no file.
TEST_F(ReportSaving, CancelledChooserCancelsTheSave)
{
    lines({"x"});
    // With no answer primed, the save comes back cancelled, as it does for an empty path.
    EXPECT_EQ(save_report_as_text(windows, control, *report), SaveOutcome::cancelled);
    windows.answer_file_chooser("");
    EXPECT_EQ(save_report_as_text(windows, control, *report), SaveOutcome::cancelled);
    EXPECT_TRUE(windows.message_boxes().empty());
    // An empty scratch directory shows that no file was created.
    EXPECT_TRUE(fs::is_empty(directory));
}

// A name that cannot take a file (an existing folder) gives a message, and
// the program goes on with the folder untouched.
TEST_F(ReportSaving, WriteErrorIsShownAndThePathIsLeftAlone)
{
    lines({"new"});
    const fs::path folder = directory / "folder";
    // A folder with something inside cannot be replaced by a file, so the write fails and the
    // folder is checked to survive.
    fs::create_directories(folder / "inside");
    windows.answer_file_chooser(folder.string());
    EXPECT_EQ(save_report_as_text(windows, control, *report), SaveOutcome::write_failed);
    const auto boxes = windows.message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Writing Error");
    EXPECT_EQ(boxes[0].icon, MessageIcon::stop);
    // Only the start of the text is fixed; rfind at 0 is a starts-with test.
    EXPECT_EQ(boxes[0].text.rfind("Not writing, the file cannot be written... ", 0), 0u);
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
}

TEST_F(ReportSaving, WriteErrorInAMissingDirectoryIsShown)
{
    lines({"new"});
    // A path inside a directory that does not exist also fails to open for writing.
    windows.answer_file_chooser((directory / "missing" / "report.txt").string());
    EXPECT_EQ(save_report_as_text(windows, control, *report), SaveOutcome::write_failed);
    ASSERT_EQ(windows.message_boxes().size(), 1u);
    EXPECT_EQ(windows.message_boxes()[0].caption, "Writing Error");
}

} // namespace
} // namespace trialsim
