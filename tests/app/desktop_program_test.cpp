#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/window_arrangement.h"
#include "app/command_loop.h"
#include "app/design_file_commands.h"
#include "app/design_options_command.h"
#include "app/desktop_presentation.h"
#include "app/desktop_program.h"
#include "app/desktop_units.h"
#include "app/introduction.h"
#include "app/menus.h"
#include "app/sample_size.h"
#include "app/title_buttons.h"
#include "app/title_drawing.h"
#include "app/window_settings.h"
#include "app_fixture.h"
#include "batch/batch_fixture.h"
#include "batch/command.h"
#include "design/default_design.h"
#include "design_files/design_file.h"
#include "dialogs/entry_messages.h"
#include "files/scratch_directory.h"
#include "report/report_text.h"
#include "report/seed_note.h"
#include "results/program_version.h"

namespace trialsim {
namespace {

namespace fs = std::filesystem;
namespace r = resource;
using testing_support::eventually;
using testing_support::press_ok_in;

// ---- Settings ----------------------------------------------------------------

TEST(WindowSettings, MessagesZeroAndAnEmptyProgramGroupEvenWhenWrittenTwice)
{
    HeadlessSettingsStore store;
    store_window_settings(store);
    store_window_settings(store);
    const std::map<std::string, std::string> groups{{"", "Application Per-User Data"},
                                                    {"TrialSim", "Application Per-User Data"}};
    EXPECT_EQ(store.groups(), groups);
    const std::map<std::string, std::map<std::string, std::uint32_t>> values{{"", {{"Messages", 0u}}}};
    EXPECT_EQ(store.values(), values);
}

TEST(WindowSettings, ReadOnlyStoreIsSkippedSilently)
{
    HeadlessSettingsStore store;
    store.set_read_only(true);
    store_window_settings(store);
    EXPECT_TRUE(store.groups().empty());
    EXPECT_TRUE(store.values().empty());
}

// ---- Menus and the introduction -------------------------------------------------

TEST(Menus, FrameAndMenuBar)
{
    HeadlessWindowLayer windows;
    int saves = 0;
    int introductions = 0;
    int results_saves = 0;
    int charts = 0;
    int opens = 0;
    int design_saves = 0;
    int power_curves = 0;
    int abouts = 0;
    int feature_pages = 0;
    int sample_sizes = 0;
    int option_dialogs = 0;
    EXPECT_TRUE(install_menus(windows, {[&] { ++saves; },
                                        [&] { ++introductions; },
                                        [&] { ++results_saves; },
                                        {},
                                        [&] { ++charts; },
                                        [&] { ++opens; },
                                        [&] { ++design_saves; },
                                        [&] { ++power_curves; },
                                        {},
                                        [&] { ++abouts; },
                                        [&] { ++feature_pages; },
                                        [&] { ++sample_sizes; },
                                        [&] { ++option_dialogs; }}));
    EXPECT_EQ(windows.frame_geometry(), (std::array{120, 80, 580, 450}));

    using Kind = MenuAction::Kind;
    const auto menus = windows.menus();
    ASSERT_EQ(menus.size(), 5u);
    EXPECT_EQ(menus[0].text, "&File");
    EXPECT_EQ(menus[1].text, "&View");
    EXPECT_EQ(menus[2].text, "&Design");
    EXPECT_EQ(menus[3].text, "&Run");
    EXPECT_EQ(menus[4].text, "&Help");
    struct FileItem {
        std::string text;
        Kind kind;
        std::string shortcut;
    };
    const std::vector<FileItem> file{{"Save as a text file...", Kind::routine, ""},
                                     {"Save as a bitmap file...", Kind::save_bitmap, ""},
                                     {"Print simulation results...", Kind::print, "Ctrl+P"},
                                     {"Save Results As...", Kind::routine, ""},
                                     {"Open Design...", Kind::routine, "Ctrl+O"},
                                     {"Save Design As...", Kind::routine, "Ctrl+S"},
                                     {"Exit", Kind::exit, "Ctrl+Q"}};
    ASSERT_EQ(menus[0].items.size(), file.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        EXPECT_EQ(menus[0].items[i].text, file[i].text);
        EXPECT_EQ(menus[0].items[i].action.kind, file[i].kind);
        EXPECT_EQ(menus[0].items[i].action.shortcut, file[i].shortcut);
        EXPECT_TRUE(menus[0].items[i].enabled);
    }
    ASSERT_EQ(menus[1].items.size(), 1u);
    EXPECT_EQ(menus[1].items[0].text, "Charts...");
    ASSERT_EQ(menus[2].items.size(), 1u);
    EXPECT_EQ(menus[2].items[0].text, "Design Options...");
    ASSERT_EQ(menus[3].items.size(), 3u);
    EXPECT_EQ(menus[3].items[0].text, "Power Curve...");
    EXPECT_EQ(menus[3].items[1].text, "Save Power Curve As...");
    EXPECT_EQ(menus[3].items[2].text, "Sample Size...");
    ASSERT_EQ(menus[4].items.size(), 3u);
    EXPECT_EQ(menus[4].items[0].text, "&Contents...");
    EXPECT_EQ(menus[4].items[1].text, "&Files, Charts and Runs...");
    EXPECT_EQ(menus[4].items[2].text, "&About trialsim");

    windows.choose_menu_item(0, 0);
    windows.choose_menu_item(4, 0);
    windows.choose_menu_item(3, 0);
    windows.choose_menu_item(0, 3);
    windows.choose_menu_item(0, 4);
    windows.choose_menu_item(0, 5);
    windows.choose_menu_item(1, 0);
    windows.choose_menu_item(4, 1);
    windows.choose_menu_item(4, 2);
    windows.choose_menu_item(3, 2);
    windows.choose_menu_item(2, 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(introductions, 1);
    EXPECT_EQ(results_saves, 1);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(design_saves, 1);
    EXPECT_EQ(charts, 1);
    EXPECT_EQ(power_curves, 1);
    EXPECT_EQ(abouts, 1);
    EXPECT_EQ(feature_pages, 1);
    EXPECT_EQ(sample_sizes, 1);
    EXPECT_EQ(option_dialogs, 1);
}

TEST(Introduction, OkAndTheCloseBoxBothEndIt)
{
    HeadlessDialogLayer dialogs;
    dialogs.press(r::introduction_ok);
    show_introduction(dialogs);
    dialogs.close_box();
    show_introduction(dialogs);
    const auto& opened = dialogs.opened_dialogs();
    ASSERT_EQ(opened.size(), 2u);
    for (const OpenedDialog& dialog : opened) {
        EXPECT_EQ(dialog.template_id, r::introduction_dialog);
        EXPECT_EQ(dialog.exit_value, 2);
    }
}

// ---- The whole program on the headless layers ------------------------------------

int batch_run(const std::vector<std::string>& args) { return batch::testing_support::batch(args).status; }

// Runs every dialog on the headless layer and, while one is open, what the
// GUI thread does meanwhile.
class DialogsWithSideEffect final : public DialogLayer {
public:
    DialogsWithSideEffect(HeadlessDialogLayer& inner, std::function<void()> meanwhile)
        : inner_(inner), meanwhile_(std::move(meanwhile))
    {}
    DialogHandle create_dialog(const DialogTemplate& layout) override { return inner_.create_dialog(layout); }
    void set_control_text(DialogHandle d, int c, std::string_view t) override { inner_.set_control_text(d, c, t); }
    void select_radio(DialogHandle d, int c) override { inner_.select_radio(d, c); }
    void attach_handler(DialogHandle d, int c, DialogHandler h) override { inner_.attach_handler(d, c, std::move(h)); }
    int run_modal(DialogHandle d) override
    {
        meanwhile_();
        return inner_.run_modal(d);
    }
    void get_control_text(DialogHandle d, int c, std::span<char> b) override { inner_.get_control_text(d, c, b); }
    void exit_dialog(DialogHandle d, int v) override { inner_.exit_dialog(d, v); }
    void release_dialog(DialogHandle d) override { inner_.release_dialog(d); }
    MessageAnswer show_message_box(DialogHandle o, std::string_view t, std::string_view c, MessageIcon i,
                                   MessageButtons b) override
    {
        return inner_.show_message_box(o, t, c, i, b);
    }

private:
    HeadlessDialogLayer& inner_;
    std::function<void()> meanwhile_;
};

class DesktopProgram : public testing_support::ProgramFixture {
protected:
    DesktopPresentation presentation{windows, control};
    /// What the GUI thread does while a dialog is open; nothing unless a test sets it.
    std::function<void()> while_dialog_open = [] {};
    DialogsWithSideEffect hooked_dialogs{dialogs, [this] { while_dialog_open(); }};
    CommandLoopContext program{design, *report, *results, generator, control, hooked_dialogs, windows, presentation};
    bool started = false;

    void start()
    {
        start_desktop_program(program);
        started = true;
        // The loop takes input once it has given the title window the focus, after
        // opening the output window and the title window.
        ASSERT_TRUE(eventually([&] {
            return windows.focus_history() == std::vector{output_unit, title_unit, title_unit};
        }));
    }

    void TearDown() override
    {
        if (!started) return;
        request_loop_stop(control);
        windows.join_program_thread();
    }

    /// Clicks button `command` and waits until its command has run.
    void click(int command)
    {
        const int done = control.commands_done;
        const ButtonRect& f = title_button(command).face;
        windows.inject_mouse(title_unit, MouseEvent::left_down, f.x + 1, f.y + 1);
        windows.inject_mouse(title_unit, MouseEvent::left_up, f.x + 1, f.y + 1);
        ASSERT_TRUE(eventually([&] { return control.commands_done == done + 1; })) << "command " << command;
    }

    /// The marks drawn last at each button: true when it is the yellow mark.
    bool marked(int command) const
    {
        const ButtonRect& f = title_button(command).face;
        bool mark = false;
        for (const DrawnItem& item : windows.drawing())
            if (item.kind == DrawnItem::Kind::text && item.x1 == f.x - 16 && item.y1 == f.y + 1)
                mark = item.text == std::string(1, completion_mark) && item.colour == colour_yellow;
        return mark;
    }
};

TEST_F(DesktopProgram, StartUpOpensAndArrangesTheWindows)
{
    start();
    EXPECT_EQ(windows.unit(output_unit).title, "Simulation ... Please wait for a while!");
    const HeadlessUnit title = windows.unit(title_unit);
    EXPECT_EQ(title.title, "Statistics Software");
    EXPECT_FALSE(title.style.caption || title.style.system_menu || title.style.sizing_border);
    EXPECT_EQ((std::array{title.x, title.y, title.width, title.height}), (std::array{-1, -1, 600, 500}));
    EXPECT_FALSE(windows.frame_style().sizing_border || windows.frame_style().maximize_box);
    EXPECT_FALSE(windows.frame_caption().empty());
    EXPECT_TRUE(windows.windows_kept_open());
    const DrawnItem first = windows.drawing().front();
    EXPECT_EQ(first.kind, DrawnItem::Kind::clear);
    EXPECT_EQ(first.colour, colour_gray);
    EXPECT_EQ(windows.menus().size(), 5u);
}

// Help > About trialsim names the version that the results files carry and the licence.
TEST_F(DesktopProgram, AboutBoxGivesTheVersionAndTheLicence)
{
    start();
    windows.choose_menu_item(4, 2);
    const std::vector<HeadlessMessageBox> boxes = windows.message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "About trialsim");
    EXPECT_TRUE(boxes[0].text.starts_with("trialsim " + std::string(program_version()) + "\n")) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("MIT licence"), std::string::npos);
    EXPECT_EQ(boxes[0].icon, MessageIcon::information);
}

// Help > Files, Charts and Runs... names the command of each feature that the
// introduction does not cover, as the menus spell it; Contents stays the introduction.
TEST_F(DesktopProgram, FeaturePageNamesTheCommandsOfTheNewerFeatures)
{
    start();
    windows.choose_menu_item(4, 1);
    const std::vector<HeadlessMessageBox> boxes = windows.message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Files, Charts and Runs");
    std::vector<std::string> commands;
    for (const HeadlessMenu& menu : windows.menus())
        for (const HeadlessMenuItem& item : menu.items)
            if (item.text != "Save as a text file..." && item.text != "Save as a bitmap file..." &&
                item.text != "Print simulation results..." && item.text != "Exit" && !item.text.starts_with('&'))
                commands.push_back(item.text);
    ASSERT_EQ(commands.size(), 8u);
    for (const std::string& command : commands) EXPECT_NE(boxes[0].text.find(command), std::string::npos) << command;
    for (const char* topic : {"trialsim-batch size", "Stop", "--stream-from", "Ctrl+C", "100,000 subjects"})
        EXPECT_NE(boxes[0].text.find(topic), std::string::npos) << topic;
}

// Through the mouse handler: a right press wakes the loop with nothing to do;
// a right double-click on a button records it and fronts the output window,
// and the next right press anywhere runs that button's command.
TEST_F(DesktopProgram, RightButtonWakesAndRunsWhatADoubleClickRecorded)
{
    start();
    windows.inject_mouse(title_unit, MouseEvent::right_down, 5, 5);
    ASSERT_TRUE(eventually([&] { return control.wakeups == 1; }));
    EXPECT_EQ(control.commands_done, 0);

    const ButtonRect& face = title_button(default_input_command).face;
    windows.inject_mouse(title_unit, MouseEvent::right_double_click, face.x, face.y);
    EXPECT_EQ(windows.front_unit(), output_unit);
    EXPECT_EQ(control.wakeups, 1);
    windows.inject_mouse(title_unit, MouseEvent::right_down, 5, 5);
    ASSERT_TRUE(eventually([&] { return control.commands_done == 1; }));
    EXPECT_EQ(design.accrual_rate_text.text(), "300"); // the default design was loaded
}

// A click whose release arrives while the dialog it opened is up: the release
// records the button again, but the command's end forgets it, so a later
// right press or right double-click never opens the dialog a second time.
TEST_F(DesktopProgram, RightClickAfterAConfirmedDialogDoesNotReopenIt)
{
    const ButtonRect& face = title_button(1).face;
    start();
    click(default_input_command);
    press_ok_in(dialogs, 1);
    while_dialog_open = [&] { windows.inject_mouse(title_unit, MouseEvent::left_up, face.x + 1, face.y + 1); };
    windows.inject_mouse(title_unit, MouseEvent::left_down, face.x + 1, face.y + 1);
    ASSERT_TRUE(eventually([&] { return control.commands_done == 2; }));
    ASSERT_EQ(design.interim_complete, 1);

    const MouseEvent right_clicks[] = {MouseEvent::right_down, MouseEvent::right_double_click, MouseEvent::right_down};
    for (const MouseEvent event : right_clicks) {
        const int wakeups = control.wakeups;
        windows.inject_mouse(title_unit, event, 5, 5);
        if (event == MouseEvent::right_down) {
            ASSERT_TRUE(eventually([&] { return control.wakeups == wakeups + 1; }));
        }
    }
    click(default_input_command); // the loop has taken every wake-up before this one
    EXPECT_EQ(dialogs.opened_dialogs().size(), 1u);
    EXPECT_EQ(control.commands_done, 3);
}

// During a run the output window is blank: saving it as a bitmap or printing
// it is refused with the text save's kind of message; afterwards both go to
// the layer again.
TEST_F(DesktopProgram, BitmapAndPrintAreRefusedDuringARun)
{
    start();
    using Kind = MenuAction::Kind;
    constexpr int bitmap_item = 1;
    constexpr int print_item = 2;
    control.simulation_busy = 1;
    windows.choose_menu_item(0, bitmap_item);
    windows.choose_menu_item(0, print_item);
    EXPECT_TRUE(windows.built_in_commands().empty());
    const auto boxes = windows.message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Not writing, simulation is in progress... ");
    EXPECT_EQ(boxes[0].caption, "Writing Error");
    EXPECT_EQ(boxes[1].text, "Not printing, simulation is in progress... ");
    EXPECT_EQ(boxes[1].caption, "Printing Error");
    for (const HeadlessMessageBox& box : boxes) EXPECT_EQ(box.icon, MessageIcon::stop);

    control.simulation_busy = 0;
    windows.choose_menu_item(0, bitmap_item);
    windows.choose_menu_item(0, print_item);
    EXPECT_EQ(windows.built_in_commands(), (std::vector{Kind::save_bitmap, Kind::print}));
    EXPECT_EQ(windows.message_boxes().size(), 2u);
}

// Stop beside the progress line (or Escape): the run ends after the
// replicates under way, and its report, shown and saved as usual, says how
// many of how many were done and gives their results. The next run goes to
// its end again.
TEST_F(DesktopProgram, StoppedRunReportsTheSimulationsDone)
{
    start();
    EXPECT_FALSE(windows.press_stop()) << "no run, no stop";
    click(default_input_command);
    for (int k = 1; k <= 6; ++k) {
        press_ok_in(dialogs, k);
        click(k);
    }
    windows.observe_progress([&](int, int) { windows.press_stop(); });
    click(simulation_command);
    windows.observe_progress(nullptr);

    const std::vector<std::string> records = windows.unit(output_unit).records;
    const auto stopped = std::ranges::find_if(
        records, [](const std::string& line) { return line.starts_with(" The run was stopped after "); });
    ASSERT_NE(stopped, records.end());
    const int done = std::stoi(stopped->substr(std::string(" The run was stopped after ").size()));
    EXPECT_GE(done, 1);
    EXPECT_LT(done, design.num_simulations);
    EXPECT_EQ(*stopped, " The run was stopped after " + std::to_string(done) + " of " +
                            std::to_string(design.num_simulations) + " simulations.");
    ASSERT_NE(std::next(stopped), records.end());
    const std::string count = std::to_string(done);
    EXPECT_EQ(*std::next(stopped), " The number of simulations =" + std::string(9 - count.size(), ' ') + count);
    EXPECT_TRUE(marked(simulation_command));
    EXPECT_EQ(control.results_available, 1);

    click(simulation_command);
    for (const std::string& line : windows.unit(output_unit).records)
        EXPECT_FALSE(line.starts_with(" The run was stopped")) << line;
}

// Run > Sample Size... asks on the program thread and searches there with
// the progress line; the Stop beside it (or Escape) ends the search.
TEST_F(DesktopProgram, SampleSizeFromTheRunMenuStopsAtStop)
{
    start();
    click(default_input_command);
    for (int k = 1; k <= 6; ++k) {
        press_ok_in(dialogs, k);
        click(k);
    }
    constexpr int run_menu = 3;
    constexpr int sample_size_item = 2;
    EXPECT_EQ(windows.menus()[run_menu].items[sample_size_item].text, "Sample Size...");
    dialogs.type(size_target_edit, "0.8").press(standard_ok_id);
    windows.observe_progress([&](int, int) { windows.press_stop(); });
    const int done = control.commands_done;
    windows.choose_menu_item(run_menu, sample_size_item);
    ASSERT_TRUE(eventually([&] { return control.commands_done == done + 1; }));
    windows.observe_progress(nullptr);
    EXPECT_TRUE(dialogs.message_boxes().empty());
    EXPECT_EQ(dialogs.opened_dialogs().back().template_id, sample_size_dialog_id);
    EXPECT_EQ(control.simulation_busy, 0);
    const std::vector<std::string> records = windows.unit(output_unit).records;
    ASSERT_FALSE(records.empty());
    EXPECT_TRUE(records.back().starts_with(" Stopped: the sample-size search ended after ")) << records.back();
}

// Design > Design Options... runs its dialog on the program thread; the
// caption names the options in use, and DEFAULT INPUT, the sample design,
// empties them.
TEST_F(DesktopProgram, DesignOptionsShowInTheCaptionUntilDefaultInput)
{
    start();
    const std::string caption = windows.frame_caption();
    constexpr int design_menu = 2;
    EXPECT_EQ(windows.menus()[design_menu].items[0].text, "Design Options...");
    dialogs.type(r::options_allocation_ratio, "2:1").press(r::options_ok);
    const int done = control.commands_done;
    windows.choose_menu_item(design_menu, 0);
    ASSERT_TRUE(eventually([&] { return control.commands_done == done + 1; }));
    EXPECT_TRUE(dialogs.message_boxes().empty());
    EXPECT_EQ(design.allocation_treatment, 2.0f);
    EXPECT_EQ(windows.frame_caption(), caption + "  [design options: allocation 2:1]");

    click(default_input_command);
    EXPECT_EQ(design.allocation_treatment, 1.0f);
    EXPECT_EQ(design.allocation_ratio_text.text(), "");
    EXPECT_EQ(windows.frame_caption(), caption);
}

// Exit and the close box ask before they end a run in progress; No keeps
// the program and its run. At other times they end the program at once.
TEST_F(DesktopProgram, ExitAsksBeforeEndingARunInProgress)
{
    start();
    constexpr int exit_item = 6;
    control.simulation_busy = 1;
    windows.answer_close_question(false);
    windows.choose_menu_item(0, exit_item);
    EXPECT_FALSE(windows.frame_closed());
    windows.answer_close_question(false);
    windows.request_close();
    EXPECT_FALSE(windows.frame_closed());
    EXPECT_EQ(windows.close_questions(), (std::vector<std::string>(2, std::string(run_in_progress_exit_question))));
    control.simulation_busy = 0;
    windows.request_close();
    EXPECT_TRUE(windows.frame_closed());
    EXPECT_EQ(windows.close_questions().size(), 2u);
}

// The user's whole way: default input, every category confirmed, a run, its
// report in the output window and in a saved file, then exit.
TEST_F(DesktopProgram, DefaultInputEveryCategorySimulationSaveAndExit)
{
    start();
    click(default_input_command);
    for (int k = 1; k <= 6; ++k) {
        press_ok_in(dialogs, k);
        click(k);
        EXPECT_TRUE(marked(k)) << "button " << k;
    }
    EXPECT_FALSE(marked(simulation_command));
    click(simulation_command);
    EXPECT_TRUE(marked(simulation_command));
    EXPECT_EQ(control.results_available, 1);
    EXPECT_TRUE(dialogs.message_boxes().empty());

    const HeadlessUnit output = windows.unit(output_unit);
    EXPECT_EQ(output.title, "Simulation Output Report");
    ASSERT_EQ(output.records.size(), static_cast<std::size_t>(report->line_count));
    for (int i = 1; i <= report->line_count; ++i) {
        std::string shown(1, ' ');
        shown += report_line(*report, i);
        EXPECT_EQ(output.records[static_cast<std::size_t>(i - 1)], shown);
    }

    const ScratchDirectory scratch;
    const fs::path file = scratch / "report.txt";
    windows.answer_file_chooser(file.string());
    windows.choose_menu_item(0, 0);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), report_text(*report, "\r\n"));

    // The results files are those of the batch tool for the same design.
    const fs::path desktop_json = scratch / "results.json";
    const fs::path batch_json = scratch / "batch.json";
    const fs::path design_file = scratch / "design.toml";
    windows.answer_file_chooser(desktop_json.string());
    windows.choose_menu_item(0, 3);
    TrialDesign default_texts;
    load_default_design(default_texts);
    std::ofstream(design_file) << write_design_file(default_texts);
    EXPECT_EQ(batch_run({"run", design_file.string(), "--json", batch_json.string()}), 0);
    EXPECT_EQ(file_text(desktop_json), file_text(batch_json));
    EXPECT_NE(file_text(desktop_json).find("\"rejected_lower\""), std::string::npos);

    constexpr int exit_item = 6;
    windows.choose_menu_item(0, exit_item);
    EXPECT_TRUE(windows.frame_closed());
    EXPECT_EQ(windows.settings_store().values().at("").at("Messages"), 0u);
    EXPECT_TRUE(windows.settings_store().groups().contains("TrialSim"));
}

} // namespace
} // namespace trialsim

namespace trialsim {
namespace {

// ---- Design files ------------------------------------------------------------------

class DesktopDesignFiles : public DesktopProgram {
protected:
    static constexpr int open_item = 4;
    static constexpr int save_item = 5;
    static constexpr int design_menu = 2;
    ScratchDirectory scratch;
    const fs::path& directory = scratch.path();

    std::string write(const std::string& name, const std::string& text) const
    {
        const fs::path path = directory / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    static std::string default_design_text()
    {
        TrialDesign defaults;
        load_default_design(defaults);
        return write_design_file(defaults);
    }

    /// Chooses a File menu item that asks for `path` and waits until the loop has run it.
    void choose_with_file(int item, const std::string& path)
    {
        const int done = control.commands_done;
        windows.answer_file_chooser(path);
        windows.choose_menu_item(0, item);
        ASSERT_TRUE(eventually([&] { return control.commands_done == done + 1; })) << "item " << item;
    }
};

// Opened, every category is confirmed as by OK in its dialog and marked; saved,
// it reads back to the same design; run, it gives the batch tool's report.
TEST_F(DesktopDesignFiles, OpenMarksEveryCategorySaveRoundTripsAndRunsAsTheBatchTool)
{
    start();
    std::string text = default_design_text();
    text.replace(text.find("num_simulations = '100'"), 23, "num_simulations = '40'");
    choose_with_file(open_item, write("in.toml", text));
    EXPECT_TRUE(windows.message_boxes().empty()) << windows.message_boxes().front().text;
    EXPECT_TRUE(dialogs.opened_dialogs().empty()) << "confirmed without showing a dialog";
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(marked(k)) << "button " << k;
    EXPECT_EQ(design.num_simulations, 40);

    const std::string saved = (directory / "saved.toml").string();
    choose_with_file(save_item, saved);
    EXPECT_EQ(windows.file_choices().back().title, "Save Design As");
    EXPECT_FALSE(windows.file_choices().back().existing);
    const std::string first = file_text(saved);
    choose_with_file(open_item, saved);
    EXPECT_TRUE(windows.file_choices().back().existing);
    const std::string resaved = (directory / "resaved.toml").string();
    choose_with_file(save_item, resaved);
    EXPECT_EQ(file_text(resaved), first);
    EXPECT_TRUE(windows.message_boxes().empty());

    click(simulation_command);
    const fs::path batch_report = directory / "batch.txt";
    EXPECT_EQ(batch_run({"run", saved, "--output", batch_report.string()}), 0);
    EXPECT_EQ(file_text(batch_report), report_text(*report, "\r\n"));
}

// DEFAULT INPUT writes texts only: the numbers that SIMULATION runs stay
// those confirmed (seed 777, Pocock). Every file then describes what ran, the
// frame's caption says that the dialogs differ, and Save Design As says that
// it writes the confirmed design. A dialog left with Cancel confirms nothing.
// The second run continues the first run's stream; the batch tool repeats
// both runs byte for byte from the saved files, the second with --stream-from.
TEST_F(DesktopDesignFiles, FilesDescribeTheDesignThatRanAndRepeatEveryRun)
{
    start();
    click(default_input_command);
    for (int k = 1; k <= 6; ++k) {
        if (k == 1) dialogs.type_all({{r::interim_seed, "777"}});
        if (k == 3) dialogs.press_default().select(r::use_function_pocock);
        dialogs.press_default();
        click(k);
    }
    ASSERT_EQ(design.seed, 777);
    ASSERT_EQ(design.use_function, 2);
    const std::string caption = windows.frame_caption();
    click(default_input_command);
    EXPECT_EQ(windows.frame_caption(), caption + std::string(unconfirmed_caption_note));
    dialogs.close_box();
    click(1); // Cancel: the default texts stay unconfirmed
    ASSERT_EQ(design.seed_text.text(), "666");

    // Each run's design, report and results, saved from the program.
    std::vector<std::string> runs;
    for (int run = 1; run <= 2; ++run) {
        click(simulation_command);
        const std::string name = "run" + std::to_string(run);
        const std::string design_path = (directory / (name + ".toml")).string();
        choose_with_file(save_item, design_path);
        EXPECT_EQ(windows.file_choices().back().title, save_confirmed_design_title);
        windows.answer_file_chooser((directory / (name + ".txt")).string());
        windows.choose_menu_item(0, 0);
        windows.answer_file_chooser((directory / (name + ".json")).string());
        windows.choose_menu_item(0, 3);
        runs.push_back(name);
    }
    EXPECT_NE(file_text(directory / "run1.txt"), file_text(directory / "run2.txt"));
    const std::string json = file_text(directory / "run2.json");
    EXPECT_NE(json.find("\"seed\": \"777\""), std::string::npos) << json.substr(0, 400);
    EXPECT_NE(json.find("\"use_function\": 2"), std::string::npos);
    EXPECT_EQ(file_text(directory / "run1.json").find("\"stream_start\""), std::string::npos);
    EXPECT_NE(json.find("\"stream_start\""), std::string::npos);
    EXPECT_NE(file_text(directory / "run1.toml").find("seed = '777'"), std::string::npos);

    for (const std::string& name : runs) {
        const fs::path report_out = directory / (name + "-batch.txt");
        const fs::path json_out = directory / (name + "-batch.json");
        std::vector<std::string> args{"run",      (directory / (name + ".toml")).string(),
                                      "--output", report_out.string(),
                                      "--json",   json_out.string()};
        if (name == "run2") args.insert(args.end(), {"--stream-from", (directory / "run2.json").string()});
        ASSERT_EQ(batch_run(args), 0) << name;
        EXPECT_EQ(file_text(report_out), file_text(directory / (name + ".txt"))) << name;
        EXPECT_EQ(file_text(json_out), file_text(directory / (name + ".json"))) << name;
    }

    // Confirming the dialogs again makes them the design: the caption names
    // only the default design's seed, which shares its stream.
    for (int k = 1; k <= 6; ++k) {
        press_ok_in(dialogs, k);
        click(k);
    }
    EXPECT_EQ(windows.frame_caption(), std::string(frame_caption) + "  [" + seed_stream_caption(666) + "]");
}

// The caption names a confirmed seed that draws the same random numbers as
// its neighbours, and says nothing of one whose stream is its own.
TEST_F(DesktopDesignFiles, CaptionNamesASeedThatSharesItsStream)
{
    start();
    click(default_input_command);
    dialogs.type_all({{r::interim_seed, "12345"}});
    dialogs.press_default();
    click(1);
    EXPECT_EQ(windows.frame_caption(), std::string(frame_caption) + "  [" + seed_stream_caption(12345) + "]");
    EXPECT_NE(windows.frame_caption().find("seed 12345 shares its random numbers with seeds 12344 to 12360; "),
              std::string::npos);

    dialogs.type_all({{r::interim_seed, "150000000"}});
    dialogs.press_default();
    click(1);
    EXPECT_EQ(windows.frame_caption(), frame_caption);
}

// Design > Design Options with event counts that do not fit the analyses
// and a ratio of 2:1, OK, then Cancel of the refusal: no option is in force.
// The caption names none, and SIMULATION runs the default design as the
// batch tool does.
TEST_F(DesktopDesignFiles, RefusedDesignOptionsThenCancelLeaveNoOptionInForce)
{
    start();
    click(default_input_command);
    for (int k = 1; k <= 6; ++k) {
        press_ok_in(dialogs, k);
        click(k);
    }
    const std::string caption = windows.frame_caption();
    dialogs.type(r::options_analysis_events, "100, 200, 300")
        .type(r::options_allocation_ratio, "2:1")
        .press(r::options_ok); // the refusal is answered Cancel
    const int done = control.commands_done;
    windows.choose_menu_item(design_menu, 0);
    ASSERT_TRUE(eventually([&] { return control.commands_done == done + 1; }));
    ASSERT_EQ(dialogs.message_boxes().size(), 1u);
    EXPECT_EQ(dialogs.message_boxes()[0].text, illegal_entries_text);
    EXPECT_EQ(windows.frame_caption(), caption);

    click(simulation_command);
    EXPECT_EQ(results->design.allocation_treatment, 1.0f);
    const fs::path batch_report = directory / "batch.txt";
    EXPECT_EQ(batch_run({"run", write("default.toml", default_design_text()), "--output", batch_report.string()}), 0);
    EXPECT_EQ(file_text(batch_report), report_text(*report, "\r\n"));
}

// A run works out the null variances' bounds (variance_min and variance_max
// typed as 0) from the design's information. Design options that change the
// information (2:1, accrual in pieces) forget them, as confirming the test
// statistics would: the second run's report is the batch tool's for the
// design file saved after it, on the same stream.
TEST_F(DesktopDesignFiles, ChangedDesignOptionsForgetTheVariancesARunWorkedOut)
{
    start();
    click(default_input_command);
    for (int k = 1; k <= 6; ++k) {
        press_ok_in(dialogs, k);
        click(k);
    }
    click(simulation_command);
    ASSERT_GT(design.variance_max[1], 0.0f) << "the first run fills in the bounds";

    dialogs.type(r::options_allocation_ratio, "2:1")
        .type(r::options_accrual_lengths, "1, 2")
        .type(r::options_accrual_rates, "50, 200")
        .press(r::options_ok);
    const int done = control.commands_done;
    windows.choose_menu_item(design_menu, 0);
    ASSERT_TRUE(eventually([&] { return control.commands_done == done + 1; }));
    ASSERT_TRUE(dialogs.message_boxes().empty());
    EXPECT_EQ(design.variance_min[1], 0.0f);
    EXPECT_EQ(design.variance_max[1], 0.0f);

    click(simulation_command);
    const std::string design_path = (directory / "run2.toml").string();
    choose_with_file(save_item, design_path);
    const std::string results_path = (directory / "run2.json").string();
    windows.answer_file_chooser(results_path);
    windows.choose_menu_item(0, 3);
    const fs::path batch_report = directory / "batch.txt";
    ASSERT_EQ(batch_run({"run", design_path, "--output", batch_report.string(), "--stream-from", results_path}), 0);
    EXPECT_EQ(file_text(batch_report), report_text(*report, "\r\n"));

    // DEFAULT INPUT empties the options in use: what the second run worked out goes too.
    ASSERT_GT(design.variance_max[1], 0.0f);
    click(default_input_command);
    EXPECT_EQ(design.variance_min[1], 0.0f);
    EXPECT_EQ(design.variance_max[1], 0.0f);
}

struct RefusedDesignCase {
    const char* name;
    const char* replaced;
    const char* replacement;
    const char* problem; // the message box's text after "FILE: "
};

class DesktopRefusedDesign : public DesktopDesignFiles, public ::testing::WithParamInterface<RefusedDesignCase> {};

// A refused field is named in one message box and leaves the design, its
// texts and its marks as they were: nothing of the file is taken.
TEST_P(DesktopRefusedDesign, NamesTheFieldAndChangesNothing)
{
    start();
    std::string text = default_design_text();
    text.replace(text.find("num_simulations = '100'"), 23, "num_simulations = '30'");
    choose_with_file(open_item, write("good.toml", text));
    ASSERT_TRUE(windows.message_boxes().empty());
    const std::string before = write_design_file(design);

    std::string bad = default_design_text();
    bad.replace(bad.find(GetParam().replaced), std::string(GetParam().replaced).size(), GetParam().replacement);
    const std::string path = write("bad.toml", bad);
    choose_with_file(open_item, path);
    ASSERT_EQ(windows.message_boxes().size(), 1u);
    EXPECT_EQ(windows.message_boxes()[0].text, path + ": " + GetParam().problem);
    EXPECT_EQ(windows.message_boxes()[0].caption, "Open Design");
    EXPECT_EQ(write_design_file(design), before);
    EXPECT_EQ(design.num_simulations, 30);
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(marked(k)) << "button " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DesktopRefusedDesign,
    ::testing::Values(
        // Refused in the last category, after five were confirmed into the copy.
        RefusedDesignCase{"LastCategory", "dropin_points = '5'", "dropin_points = 'x'",
                          "[noncompliance_rates] dropin_points: Entries are NOT valid."},
        RefusedDesignCase{"UnknownKey", "[noncompliance_rates]", "[noncompliance_rates]\nunknown = '1'",
                          "[noncompliance_rates] unknown: unknown key"},
        RefusedDesignCase{"NoMethod", "method = 2\n", "",
                          "[stop_boundaries] method: missing: give 1 (Slud and Wei), "
                          "2 (use function), 3 (Haybittle type) or 4 (your own "
                          "boundaries)"}),
    [](const ::testing::TestParamInfo<RefusedDesignCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace trialsim
