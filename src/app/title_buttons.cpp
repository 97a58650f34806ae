/*
 * Holds the title window's buttons, indexed by command number, and turns a mouse position into a
 * pending command. A click is matched against each face widened by the outline's margin, in button
 * order.
 */
#include "app/title_buttons.h"

namespace trialsim {

// Element 0 is empty, so a button's index is its command number.
const std::array<TitleButton, title_button_count + 1> title_buttons{{
    {{0, 0, 0, 0}, ""},
    {{56, 240, 122, 16}, "Interim Analys Info."},
    {{228, 240, 122, 16}, "Group Seq. Test Stat."},
    {{400, 240, 122, 16}, "Stop Boundaries"},
    {{56, 280, 122, 16}, "Survival Functions"},
    {{228, 280, 122, 16}, "Censoring Functions"},
    {{400, 280, 122, 16}, "Noncompliance Rates"},
    {{225, 346, 132, 16}, "SIMULATION"},
    {{238, 200, 100, 16}, "DEFAULT INPUT"},
}};

// at() throws std::out_of_range for any number past 8; a negative one also throws, since it
// converts to a huge size_t.
const TitleButton& title_button(int command) { return title_buttons.at(static_cast<std::size_t>(command)); }

std::optional<int> button_at(int mx, int my)
{
    // The outline is drawn three pixels outside the face, so a click on it counts.
    constexpr int margin = 3;
    // The first match wins, so with overlapping widened faces the lower-numbered button would take
    // the click. For example, x 53 still hits button 1, whose face starts at 56.
    for (int k = 1; k <= title_button_count; ++k) {
        const ButtonRect& face = title_button(k).face;
        if (face.y - margin <= my && my <= face.y + face.height + margin && face.x - margin <= mx &&
            mx <= face.x + face.width + margin)
            return k;
    }
    return std::nullopt;
}

bool hit_test_buttons(ControlState& control, int mx, int my)
{
    const std::optional<int> hit = button_at(mx, my);
    if (!hit) return false;
    record_command(control, {*hit, title_button(*hit).face});
    return true;
}

} // namespace trialsim
