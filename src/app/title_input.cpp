#include "app/title_input.h"

#include <chrono>
#include <memory>
#include <mutex>

#include "app/desktop_units.h"
#include "app/title_buttons.h"
#include "app/title_drawing.h"

namespace trialsim {
namespace {

// How long one wait for the drawing lock lasts: the loop's own drawing holds
// it for far less.
constexpr std::chrono::milliseconds lock_wait_step{5};

// Draws the bevel under the drawing lock, which a run holds for its whole
// length. The run sets simulation_busy before it takes the lock, so while the
// lock is not to be had, the flag tells whether a run holds it; then nothing
// is drawn and the result is false, for the handler to give way as it does
// during a run. Waiting for the run instead would freeze the GUI thread.
bool draw_bevel_locked(TitleInput& input, BevelState state)
{
    const ButtonRect face = pending_command(input.control).button;
    std::unique_lock lock(input.control.drawing_lock, std::defer_lock);
    while (!lock.try_lock_for(lock_wait_step))
        if (input.control.simulation_busy != 0) return false;
    draw_bevel(input.windows, face, state);
    return true;
}

// A click during a run only moves the focus.
void focus_during_run(TitleInput& input, MouseEvent event)
{
    input.windows.focus(event == MouseEvent::right_double_click ? output_unit : title_unit);
}

// The point a key clicks: the centre of button `command`'s face.
KeyFilterResult click_on_button(int command, KeyAction action)
{
    const ButtonRect& face = title_button(command).face;
    const MouseEvent event = action == KeyAction::down ? MouseEvent::left_down : MouseEvent::left_up;
    return {KeyFilterResult::Kind::mouse, event, face.x + face.width / 2, face.y + face.height / 2};
}

// A release counts only when it ends a press that hit a button of the idle
// window and no command has ended since: a release whose press opened a
// dialog or started a run, or whose press hit nothing, records nothing.
bool release_ends_press(const TitleInput& input)
{
    return input.button_pressed == 1 && input.commands_done_at_press == input.control.commands_done;
}

} // namespace

void on_title_mouse(TitleInput& input, int, MouseEvent event, int, int x, int y)
{
    if (input.control.simulation_busy != 0) {
        input.button_pressed = 0; // the press's command runs: its release must not record anything after it
        focus_during_run(input, event);
        return;
    }
    if (event == MouseEvent::right_down) {
        wake_command_loop(input.control);
        return;
    }
    switch (event) {
    case MouseEvent::left_down:
        input.button_pressed = 0;
        if (!hit_test_buttons(input.control, x, y)) return;
        if (!draw_bevel_locked(input, BevelState::pressed)) return focus_during_run(input, event);
        input.button_pressed = 1;
        input.commands_done_at_press = input.control.commands_done;
        wake_command_loop(input.control);
        return;
    case MouseEvent::left_up:
        if (!release_ends_press(input)) return;
        hit_test_buttons(input.control, x, y);
        if (!draw_bevel_locked(input, BevelState::raised)) return focus_during_run(input, event);
        input.button_pressed = 0;
        return;
    case MouseEvent::right_double_click:
        hit_test_buttons(input.control, x, y);
        input.windows.focus(output_unit);
        return;
    case MouseEvent::right_down: return;
    }
}

KeyFilterResult on_title_key(TitleKeys& keys, const KeyMessage& key)
{
    if (key.action == KeyAction::character) return {KeyFilterResult::Kind::drop};
    int command = 0;
    if (key.key >= '1' && key.key <= '0' + title_button_count) command = key.key - '0';
    if (key.key == key_enter) command = simulation_command;
    if (command == 0) return {KeyFilterResult::Kind::pass};
    if (key.auto_repeat) return {KeyFilterResult::Kind::drop};
    if (key.action == KeyAction::down)
        keys.down.insert(key.key);
    else if (keys.down.erase(key.key) == 0)
        return {KeyFilterResult::Kind::drop}; // pressed elsewhere
    return click_on_button(command, key.action);
}

KeyFilter title_key_filter()
{
    return [keys = std::make_shared<TitleKeys>()](const KeyMessage& key) { return on_title_key(*keys, key); };
}

} // namespace trialsim
