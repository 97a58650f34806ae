#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

#include "app/desktop_units.h"
#include "app/title_buttons.h"
#include "app/title_input.h"
#include "platform/headless/headless_window_layer.h"

namespace trialsim {
namespace {

using Kind = DrawnItem::Kind;

struct Point {
    int x;
    int y;
};

Point centre_of(int command)
{
    const ButtonRect& f = title_button(command).face;
    return {f.x + f.width / 2, f.y + f.height / 2};
}

class TitleMouse : public ::testing::Test {
public:
    ControlState control;
    HeadlessWindowLayer windows;
    TitleInput input{control, windows};

    void SetUp() override
    {
        windows.set_mouse_handler(title_unit, title_mouse_events,
                                  [this](int unit, MouseEvent event, int keys, int x, int y) {
                                      on_title_mouse(input, unit, event, keys, x, y);
                                  });
        windows.set_key_filter(title_unit, title_key_filter());
    }

    void mouse(MouseEvent event, Point at) { windows.inject_mouse(title_unit, event, at.x, at.y); }

    bool woken() { return control.wake_signal.try_acquire(); }

    /// The colour of the first bevel line drawn (light: 15 raised, 8 pressed)
    /// and the face it was drawn around; nothing when no bevel was drawn.
    std::optional<std::pair<int, int>> first_bevel() const
    {
        const auto drawn = windows.drawing();
        if (drawn.empty() || drawn.front().kind != Kind::line) return std::nullopt;
        return std::pair{drawn.front().colour, drawn.front().x1 + 1}; // x - 1 of the face
    }
};

TEST_F(TitleMouse, LeftPressOnAButtonDrawsItPressedRecordsItAndWakesTheLoop)
{
    mouse(MouseEvent::left_down, centre_of(3));
    EXPECT_EQ(pending_command(control), (PendingCommand{3, title_button(3).face}));
    EXPECT_TRUE(woken());
    EXPECT_EQ(input.button_pressed, 1);
    EXPECT_EQ(windows.drawing().size(), 8u);
    EXPECT_EQ(first_bevel(), (std::pair{8, title_button(3).face.x}));
}

TEST_F(TitleMouse, ReleaseOutsideEveryButtonRaisesThePressedOneAgain)
{
    mouse(MouseEvent::left_down, centre_of(3));
    windows.clear_drawing();
    mouse(MouseEvent::left_up, {5, 5});
    EXPECT_EQ(first_bevel(), (std::pair{15, title_button(3).face.x}));
    EXPECT_EQ(input.button_pressed, 0);
    EXPECT_EQ(pending_command(control).command, 3); // the command still runs
}

TEST_F(TitleMouse, PressOutsideEveryButtonDrawsAndWakesNothing)
{
    mouse(MouseEvent::left_down, {5, 5});
    mouse(MouseEvent::left_up, {5, 5});
    EXPECT_TRUE(windows.drawing().empty());
    EXPECT_FALSE(woken());
    EXPECT_EQ(pending_command(control).command, 0);
}

TEST_F(TitleMouse, ReleaseOverAnotherButtonRecordsItAndRaisesIt)
{
    mouse(MouseEvent::left_down, centre_of(1));
    windows.clear_drawing();
    mouse(MouseEvent::left_up, centre_of(2));
    EXPECT_EQ(pending_command(control), (PendingCommand{2, title_button(2).face}));
    EXPECT_EQ(first_bevel(), (std::pair{15, title_button(2).face.x}));
}

TEST_F(TitleMouse, RightPressWakesWithoutTouchingThePendingCommand)
{
    mouse(MouseEvent::right_down, centre_of(6));
    EXPECT_TRUE(woken());
    EXPECT_EQ(pending_command(control).command, 0);
    EXPECT_TRUE(windows.drawing().empty());
}

TEST_F(TitleMouse, RightDoubleClickRecordsTheButtonWithoutWakeAndFrontsTheOutput)
{
    mouse(MouseEvent::right_double_click, centre_of(8));
    EXPECT_EQ(pending_command(control).command, 8);
    EXPECT_FALSE(woken());
    EXPECT_EQ(windows.front_unit(), output_unit);
    mouse(MouseEvent::right_down, {5, 5});
    EXPECT_TRUE(woken());
    EXPECT_EQ(pending_command(control).command, 8);
}

// During a run a click only moves the focus: nothing is recorded or drawn.
TEST_F(TitleMouse, DuringARunOnlyTheFocusMoves)
{
    control.simulation_busy = 1;
    mouse(MouseEvent::left_down, centre_of(2));
    EXPECT_EQ(windows.front_unit(), title_unit);
    mouse(MouseEvent::right_double_click, centre_of(2));
    EXPECT_EQ(windows.front_unit(), output_unit);
    mouse(MouseEvent::right_down, centre_of(2));
    EXPECT_EQ(windows.front_unit(), title_unit);
    mouse(MouseEvent::left_up, centre_of(2));
    EXPECT_EQ(pending_command(control).command, 0);
    EXPECT_FALSE(woken());
    EXPECT_TRUE(windows.drawing().empty());
}

// A run that starts between the handler's look at the busy flag and its
// drawing: the run holds the drawing lock for its whole length, and the
// handler gives way as it does during a run instead of waiting for the run's
// end. Here the test thread plays the program thread and holds the lock.
TEST_F(TitleMouse, RunStartingWhileThePressWaitsToDrawOnlyMovesTheFocus)
{
    std::unique_lock run(control.drawing_lock);
    windows.focus(output_unit);
    auto press = std::async(std::launch::async, [&] { mouse(MouseEvent::left_down, centre_of(2)); });
    control.simulation_busy = 1;
    const bool returned = press.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    run.unlock(); // lets a handler that waited for the run finish, so that the test ends
    press.wait();
    ASSERT_TRUE(returned) << "the press waited for the run";
    EXPECT_EQ(windows.front_unit(), title_unit);
    EXPECT_EQ(input.button_pressed, 0);
    EXPECT_FALSE(woken());
    EXPECT_TRUE(windows.drawing().empty());
}

// ---- Keys -----------------------------------------------------------------------

struct KeyCase {
    KeyMessage key;
    KeyFilterResult::Kind kind;
    int button; // the button clicked at its centre; 0 for none
    MouseEvent event;
};

// The cases run in order on one filter: a release counts only after its press.
TEST(TitleKeys, DigitsClickTheirButtonAndEnterClicksSimulation)
{
    TitleKeys keys;
    using R = KeyFilterResult::Kind;
    const std::vector<KeyCase> cases{
        {{KeyAction::down, '1'}, R::mouse, 1, MouseEvent::left_down},
        {{KeyAction::up, '1'}, R::mouse, 1, MouseEvent::left_up},
        {{KeyAction::down, '5'}, R::mouse, 5, MouseEvent::left_down},
        {{KeyAction::down, '8'}, R::mouse, 8, MouseEvent::left_down},
        {{KeyAction::up, '7'}, R::drop, 0, {}}, // its press went elsewhere
        {{KeyAction::down, '7'}, R::mouse, 7, MouseEvent::left_down},
        {{KeyAction::up, '7'}, R::mouse, 7, MouseEvent::left_up},
        {{KeyAction::up, '7'}, R::drop, 0, {}}, // one release per press
        {{KeyAction::down, key_enter}, R::mouse, 7, MouseEvent::left_down},
        {{KeyAction::up, key_enter}, R::mouse, 7, MouseEvent::left_up},
        {{KeyAction::down, '2', true}, R::drop, 0, {}}, // held down: no second press
        {{KeyAction::down, '9'}, R::pass, 0, {}},
        {{KeyAction::down, '0'}, R::pass, 0, {}},
        {{KeyAction::down, key_other}, R::pass, 0, {}},
        {{KeyAction::character, '3'}, R::drop, 0, {}},
        {{KeyAction::character, 'a'}, R::drop, 0, {}},
    };
    for (const KeyCase& c : cases) {
        const KeyFilterResult result = on_title_key(keys, c.key);
        const std::string what =
            "key " + std::to_string(c.key.key) + " action " + std::to_string(static_cast<int>(c.key.action));
        EXPECT_EQ(result.kind, c.kind) << what;
        if (c.kind != R::mouse) continue;
        EXPECT_EQ(result.event, c.event) << what;
        EXPECT_EQ(result.x, centre_of(c.button).x) << what;
        EXPECT_EQ(result.y, centre_of(c.button).y) << what;
    }
}

// A dialog closed by Enter: its key-down went to the dialog, its key-up
// reaches the title window. Nothing may be left for the next right-button
// press to run.
TEST_F(TitleMouse, EnterReleasedAfterADialogLeavesNothingPending)
{
    windows.inject_key(title_unit, {KeyAction::up, key_enter});
    EXPECT_EQ(pending_command(control).command, 0);
    EXPECT_TRUE(windows.drawing().empty());
    mouse(MouseEvent::right_down, {5, 5});
    EXPECT_TRUE(woken());
    EXPECT_EQ(pending_command(control).command, 0);
}

// A release records a button only when it ends a press on a button of the
// idle window with no command ended since: a press from empty space, a press
// whose command ran (or runs) before its release, and a lone release record
// nothing.
TEST_F(TitleMouse, ReleaseThatEndsNoPressOnAButtonRecordsNothing)
{
    struct Case {
        const char* what;
        void (*before_release)(TitleMouse& t);
    };
    const Case cases[] = {
        {"lone release", [](TitleMouse&) {}},
        {"press on empty space",
         [](TitleMouse& t) {
             t.mouse(MouseEvent::left_down, {5, 5});
         }},
        {"press whose command ended",
         [](TitleMouse& t) {
             t.mouse(MouseEvent::left_down, centre_of(1));
             clear_command(t.control);
             ++t.control.commands_done;
         }},
        {"press whose run is under way",
         [](TitleMouse& t) {
             t.mouse(MouseEvent::left_down, centre_of(7));
             clear_command(t.control);
             t.control.simulation_busy = 1;
             t.mouse(MouseEvent::left_down, {5, 5}); // a click during the run
             t.control.simulation_busy = 0;
         }},
    };
    for (const Case& c : cases) {
        c.before_release(*this);
        while (woken()) {
        }
        windows.clear_drawing();
        mouse(MouseEvent::left_up, centre_of(4));
        EXPECT_EQ(pending_command(control).command, 0) << c.what;
        EXPECT_TRUE(windows.drawing().empty()) << c.what;
        clear_command(control);
    }
}

// Through the layer, a key gives what a click gives.
TEST_F(TitleMouse, DigitKeyPressesAndReleasesItsButton)
{
    windows.inject_key(title_unit, {KeyAction::down, '2'});
    EXPECT_EQ(pending_command(control), (PendingCommand{2, title_button(2).face}));
    EXPECT_TRUE(woken());
    EXPECT_EQ(first_bevel(), (std::pair{8, title_button(2).face.x}));
    windows.clear_drawing();
    windows.inject_key(title_unit, {KeyAction::up, '2'});
    EXPECT_EQ(first_bevel(), (std::pair{15, title_button(2).face.x}));
}

} // namespace
} // namespace trialsim
