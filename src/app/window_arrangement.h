#pragma once
// The arrangement of the frame and the title window at start-up.

#include <string_view>

namespace trialsim {

class WindowLayer;

inline constexpr std::string_view frame_caption = "The trialsim project: Statistics Software for Clinical Trials";
inline constexpr std::string_view title_window_title = "Statistics Software";

/// The title window's place: (-1, -1) of the frame's client area, outer size
/// 600 x 500, so that its thin border lies just outside the visible area.
inline constexpr int title_window_x = -1;
inline constexpr int title_window_y = -1;
inline constexpr int title_window_width = 600;
inline constexpr int title_window_height = 500;

/// Puts the settings writer in front of the frame's close handling, takes
/// the frame's sizing border and maximize box away, sets its caption, puts
/// the key filter in front of the title window, strips the title window's
/// caption, system menu and sizing border, and places it.
void arrange_windows(WindowLayer& windows);

} // namespace trialsim
