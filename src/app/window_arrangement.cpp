/*
 * Applies the start-up arrangement of frame and title window through the window layer in one pass;
 * the close hook captures the layer by reference, so that layer must still exist when the frame
 * closes.
 */
#include "app/window_arrangement.h"

#include "app/desktop_units.h"
#include "app/title_input.h"
#include "app/window_settings.h"
#include "platform/window_layer.h"

namespace trialsim {

void arrange_windows(WindowLayer& windows)
{
    windows.set_close_hook([&windows] { store_window_settings(windows.settings()); });
    windows.set_frame_style({.sizing_border = false, .maximize_box = false});
    windows.set_frame_caption(frame_caption);
    windows.set_key_filter(title_unit, title_key_filter());
    windows.set_window_style(title_unit, {.caption = false, .system_menu = false, .sizing_border = false});
    windows.place_window(title_unit, title_window_x, title_window_y, title_window_width, title_window_height);
}

} // namespace trialsim
