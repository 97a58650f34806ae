#pragma once
// The presentation steps of the desktop program: the title screen and the
// output window on a windowing layer.

#include <functional>

#include "app/presentation.h"
#include "app/title_input.h"

namespace trialsim {

class WindowLayer;

class DesktopPresentation final : public Presentation {
public:
    DesktopPresentation(WindowLayer& windows, ControlState& control);

    void open_windows() override;
    void draw_title_screen(std::string_view title, int top) override;
    void draw_button(int command) override;
    void draw_button_label(const ButtonRect& face, std::string_view text) override;
    void draw_bevel(const ButtonRect& face, BevelState state) override;
    void draw_completion_mark(const ButtonRect& face) override;
    void clear_completion_mark(const ButtonRect& face) override;
    void enable_title_input() override;
    bool begin_output() override;
    bool show_report(const SimulationReport& report) override;
    void show_power_curve(const SweepResults& sweep) override;

    /// Where the power curve is drawn; without one the table alone shows it.
    using PowerCurveDisplay = std::function<void(const SweepResults&)>;
    void set_power_curve_display(PowerCurveDisplay display) { power_curve_display_ = std::move(display); }

private:
    WindowLayer& windows_;
    PowerCurveDisplay power_curve_display_;
    TitleInput input_; // the mouse handler's state, kept for the program's life
};

} // namespace trialsim
