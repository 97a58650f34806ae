#pragma once
// The frame window's placement and menu bar: "&File" with saving, bitmap,
// printing, saving the results, opening and saving a design file and exit,
// "&View" with the charts, "&Design" with the design options, "&Run" with the power curve and the sample size, "&Help"
// with the introduction, the page on files, charts and runs, and the About box. Ctrl+O, Ctrl+S (Save Design As), Ctrl+P
// and Ctrl+Q choose their File items.

#include <functional>

#include "platform/window_layer.h"

namespace trialsim {

inline constexpr int frame_x = 120;
inline constexpr int frame_y = 80;
inline constexpr int frame_width = 580;
inline constexpr int frame_height = 450;

/// The program routines behind the items; the bitmap, printing and Exit are the layer's.
struct MenuRoutines {
    std::function<void()> save_as_text;
    std::function<void()> show_introduction;
    std::function<void()> save_results_as;
    /// Asked before the layer saves the window in front as a bitmap or prints
    /// it; false leaves the command undone. Empty: always allowed.
    std::function<bool(MenuAction::Kind)> window_copy_allowed;
    std::function<void()> show_charts;
    std::function<void()> open_design;
    std::function<void()> save_design_as;
    /// "Run > Power Curve...".
    std::function<void()> power_curve{};
    /// "Run > Save Power Curve As...".
    std::function<void()> save_power_curve{};
    /// "Help > About trialsim".
    std::function<void()> show_about{};
    /// "Help > Files, Charts and Runs...".
    std::function<void()> show_feature_help{};
    /// "Run > Sample Size...".
    std::function<void()> sample_size{};
    /// "Design > Design Options...".
    std::function<void()> design_options{};
};

/// The layer's start-up hook: places the frame at (120, 80), 580 x 450, and
/// builds the menu bar. Returns true.
bool install_menus(WindowLayer& windows, const MenuRoutines& routines);

} // namespace trialsim
