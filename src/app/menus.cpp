#include "app/menus.h"

#include "platform/window_layer.h"

namespace trialsim {
namespace {

std::function<bool()> copy_check(const MenuRoutines& routines, MenuAction::Kind kind)
{
    if (!routines.window_copy_allowed) return {};
    return [check = routines.window_copy_allowed, kind] { return check(kind); };
}

} // namespace

bool install_menus(WindowLayer& windows, const MenuRoutines& routines)
{
    using Kind = MenuAction::Kind;
    windows.set_frame_geometry(frame_x, frame_y, frame_width, frame_height);

    constexpr int file_menu = 0;
    // The mnemonics and the shortcuts are the ones that desktop programs share.
    windows.append_menu("&File");
    windows.append_menu_item(file_menu, true, "Save as a text file...", {Kind::routine, routines.save_as_text, {}, ""});
    windows.append_menu_item(file_menu, true, "Save as a bitmap file...",
                             {Kind::save_bitmap, {}, copy_check(routines, Kind::save_bitmap), ""});
    windows.append_menu_item(file_menu, true, "Print simulation results...",
                             {Kind::print, {}, copy_check(routines, Kind::print), "Ctrl+P"});
    // After the three items above and before Exit, so that they keep their places.
    windows.append_menu_item(file_menu, true, "Save Results As...", {Kind::routine, routines.save_results_as, {}, ""});
    windows.append_menu_item(file_menu, true, "Open Design...", {Kind::routine, routines.open_design, {}, "Ctrl+O"});
    windows.append_menu_item(file_menu, true, "Save Design As...",
                             {Kind::routine, routines.save_design_as, {}, "Ctrl+S"});
    windows.append_menu_item(file_menu, true, "Exit", {Kind::exit, {}, {}, "Ctrl+Q"});

    // Between File and Help, which keep their items.
    constexpr int view_menu = 1;
    windows.append_menu("&View");
    windows.append_menu_item(view_menu, true, "Charts...", {Kind::routine, routines.show_charts, {}, ""});

    // The design options beside the six input categories, whose dialogs the title screen opens.
    constexpr int design_menu = 2;
    windows.append_menu("&Design");
    windows.append_menu_item(design_menu, true, "Design Options...", {Kind::routine, routines.design_options, {}, ""});

    constexpr int run_menu = 3;
    windows.append_menu("&Run");
    windows.append_menu_item(run_menu, true, "Power Curve...", {Kind::routine, routines.power_curve, {}, ""});
    windows.append_menu_item(run_menu, true, "Save Power Curve As...",
                             {Kind::routine, routines.save_power_curve, {}, ""});
    // After the power curve's items, which keep their places.
    windows.append_menu_item(run_menu, true, "Sample Size...", {Kind::routine, routines.sample_size, {}, ""});

    constexpr int help_menu = 4;
    windows.append_menu("&Help");
    windows.append_menu_item(help_menu, true, "&Contents...", {Kind::routine, routines.show_introduction, {}, ""});
    // After Contents, which keeps its place.
    windows.append_menu_item(help_menu, true, "&Files, Charts and Runs...",
                             {Kind::routine, routines.show_feature_help, {}, ""});
    windows.append_menu_item(help_menu, true, "&About trialsim", {Kind::routine, routines.show_about, {}, ""});
    return true;
}

} // namespace trialsim
