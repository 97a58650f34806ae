#include "app/title_input.h"

#include <mutex>

#include "app/desktop_units.h"
#include "app/title_buttons.h"
#include "app/title_drawing.h"

namespace trialsim {
namespace {

void draw_bevel_locked(TitleInput& input, BevelState state)
{
    const ButtonRect face = pending_command(input.control).button;
    std::scoped_lock lock(input.control.drawing_lock);
    draw_bevel(input.windows, face, state);
}

// The point a key clicks: the centre of button `command`'s face.
KeyFilterResult click_on_button(int command, KeyAction action)
{
    const ButtonRect& face = title_button(command).face;
    const MouseEvent event = action == KeyAction::down ? MouseEvent::left_down : MouseEvent::left_up;
    return {KeyFilterResult::Kind::mouse, event, face.x + face.width / 2, face.y + face.height / 2};
}

} // namespace

void on_title_mouse(TitleInput& input, int, MouseEvent event, int, int x, int y)
{
    if (input.control.simulation_busy != 0) {
        input.windows.focus(event == MouseEvent::right_double_click ? output_unit : title_unit);
        return;
    }
    if (event == MouseEvent::right_down) {
        wake_command_loop(input.control);
        return;
    }
    const bool hit = hit_test_buttons(input.control, x, y);
    switch (event) {
    case MouseEvent::left_down:
        if (!hit) return;
        input.button_pressed = 1;
        draw_bevel_locked(input, BevelState::pressed);
        wake_command_loop(input.control);
        return;
    case MouseEvent::left_up:
        if (input.button_pressed != 1) return;
        draw_bevel_locked(input, BevelState::raised);
        input.button_pressed = 0;
        return;
    case MouseEvent::right_double_click:
        input.windows.focus(output_unit);
        return;
    case MouseEvent::right_down:
        return;
    }
}

KeyFilterResult on_title_key(const KeyMessage& key)
{
    if (key.action == KeyAction::character) return {KeyFilterResult::Kind::drop};
    int command = 0;
    if (key.key >= '1' && key.key <= '0' + title_button_count) command = key.key - '0';
    if (key.key == key_enter) command = simulation_command;
    if (command == 0) return {KeyFilterResult::Kind::pass};
    if (key.auto_repeat) return {KeyFilterResult::Kind::drop};
    return click_on_button(command, key.action);
}

} // namespace trialsim
