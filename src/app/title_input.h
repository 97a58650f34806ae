#pragma once
// The title window's input: the mouse handler that hands commands to the
// command loop, and the key filter that turns keys into button clicks. Both
// run on the GUI thread.
//
// Keys: digit k (1..8) clicks button k and Enter clicks "SIMULATION" (button
// 7): the key's press is a left-button press at the centre of the button's
// face and its release a left-button release there, so a key gives exactly
// what a click gives, bevel included. Held-down keys repeat nothing, typed
// characters are dropped, and every other key passes on unchanged.
//
// A release ends a press, never starts anything: it records the button under
// it only when it ends a left press that hit a button of the idle title
// window, with no command ended since; and a key's release counts only after
// its press reached this window. So the release of a key that closed a dialog
// (Enter on OK), or of a press dragged in from empty space, leaves nothing
// pending for the next right-button press to run.

#include <set>

#include "app/control_state.h"
#include "platform/window_layer.h"

namespace trialsim {

/// The mouse handler's own state; used by the GUI thread alone.
struct TitleInput {
    ControlState& control;
    WindowLayer& windows;
    int button_pressed = 0;         // 1 while a left press has drawn a button pressed
    int commands_done_at_press = 0; // the loop's count of ended commands when that press came
};

/// The key filter's own state: the keys whose press reached the title window
/// and whose release has not yet come.
struct TitleKeys {
    std::set<int> down;
};

/// The four events the title window reports.
inline constexpr MouseEventSet title_mouse_events =
    mouse_event_bit(MouseEvent::left_down) | mouse_event_bit(MouseEvent::left_up) |
    mouse_event_bit(MouseEvent::right_down) | mouse_event_bit(MouseEvent::right_double_click);

/// The title window's mouse handler:
/// - during a run, only the focus moves (to the output window on a right
///   double-click, to the title window otherwise), also when the run starts
///   while the handler waits for the drawing lock to draw a bevel;
/// - a right press wakes the loop without recording anything;
/// - every other event runs the hit test first; a left press on a button
///   draws it pressed and wakes the loop; the release that ends such a
///   press (see above) records the button under it and draws the pressed
///   button raised again; a right double-click brings the output window to
///   the front.
void on_title_mouse(TitleInput& input, int unit, MouseEvent event, int key_state, int x, int y);

/// The title window's key filter (see above).
KeyFilterResult on_title_key(TitleKeys& keys, const KeyMessage& key);

/// on_title_key with a state of its own, to install on the title window.
KeyFilter title_key_filter();

} // namespace trialsim
