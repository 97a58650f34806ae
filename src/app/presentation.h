#pragma once
// The presentation steps the command loop calls: the title screen's drawing
// and the output window's preparation and filling. The loop only decides what
// happens and in which order; this base class does nothing in each step, so
// that the loop runs headless when no presentation is supplied.

#include <string_view>

#include "app/control_state.h"

namespace trialsim {

struct SimulationReport;
struct SweepResults;

enum class BevelState { raised = 0, pressed = 1 };

class Presentation {
public:
    virtual ~Presentation() = default;

    /// Opens the output and title windows, arranges them, paints the title
    /// window gray, keeps the windows open at the end and loads the fonts.
    virtual void open_windows() {}
    /// The five title lines, the first at `top`.
    virtual void draw_title_screen(std::string_view, int) {}
    /// Button `command` (1..8) whole: face, raised bevel, outline, label.
    virtual void draw_button(int) {}
    /// A clean face with `text` centred on it.
    virtual void draw_button_label(const ButtonRect&, std::string_view) {}
    virtual void draw_bevel(const ButtonRect&, BevelState) {}
    virtual void draw_completion_mark(const ButtonRect&) {}
    virtual void clear_completion_mark(const ButtonRect&) {}
    /// Registers the title window's mouse handler and gives it the focus.
    virtual void enable_title_input() {}
    /// Prepares the output window for a run; false when the layer refuses.
    virtual bool begin_output() { return true; }
    /// Shows the report in the output window; false when the layer refuses.
    virtual bool show_report(const SimulationReport&) { return true; }
    /// Draws the power curve of a sweep whose table the output window shows.
    /// Called on the program thread without any lock held.
    virtual void show_power_curve(const SweepResults&) {}
};

} // namespace trialsim
