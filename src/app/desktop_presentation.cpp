/*
 * Implements the command loop's `Presentation` steps for the desktop program by forwarding each
 * one to the free title-drawing and output functions on the `WindowLayer`. It also owns the
 * `TitleInput` state that the title window's mouse handler updates. An optional power-curve
 * display is set after construction; without one `show_power_curve` does nothing.
 */
#include "app/desktop_presentation.h"

#include "app/desktop_units.h"
#include "app/output_window.h"
#include "app/title_buttons.h"
#include "app/title_drawing.h"
#include "app/window_arrangement.h"
#include "platform/window_layer.h"

namespace trialsim {

DesktopPresentation::DesktopPresentation(WindowLayer& windows, ControlState& control)
    : windows_(windows), input_{control, windows}
{}

void DesktopPresentation::open_windows()
{
    // The output window first, so that it ends up behind the title window.
    windows_.open_window(output_unit, output_opening_title);
    windows_.open_window(title_unit, title_window_title);
    // Windows are arranged only after both are open, then the title window's background is set and
    // cleared.
    arrange_windows(windows_);
    windows_.set_background_colour(title_unit, colour_gray);
    windows_.clear(title_unit);
    windows_.keep_windows_open();
    windows_.load_fonts();
}

void DesktopPresentation::draw_title_screen(std::string_view title, int top)
{
    trialsim::draw_title_screen(windows_, title, top);
}

void DesktopPresentation::draw_button(int command) { trialsim::draw_button(windows_, title_button(command)); }

void DesktopPresentation::draw_button_label(const ButtonRect& face, std::string_view text)
{
    trialsim::draw_button_label(windows_, face, text);
}

void DesktopPresentation::draw_bevel(const ButtonRect& face, BevelState state)
{
    trialsim::draw_bevel(windows_, face, state);
}

void DesktopPresentation::draw_completion_mark(const ButtonRect& face)
{
    trialsim::draw_completion_mark(windows_, face);
}

void DesktopPresentation::clear_completion_mark(const ButtonRect& face)
{
    trialsim::clear_completion_mark(windows_, face);
}

void DesktopPresentation::enable_title_input()
{
    // The handler captures `this`, so mouse events reach `input_` for as long as the handler stays
    // installed on the title window.
    windows_.set_mouse_handler(title_unit, title_mouse_events,
                               [this](int unit, MouseEvent event, int key_state, int x, int y) {
                                   on_title_mouse(input_, unit, event, key_state, x, y);
                               });
    windows_.focus(title_unit);
}

bool DesktopPresentation::begin_output() { return trialsim::begin_output(windows_); }

bool DesktopPresentation::show_report(const SimulationReport& report)
{
    return trialsim::show_report(windows_, report);
}

void DesktopPresentation::show_power_curve(const SweepResults& sweep)
{
    // With no display set, the sweep is not drawn here.
    if (power_curve_display_) power_curve_display_(sweep);
}

} // namespace trialsim
