#pragma once
// The eight buttons of the title window and the mapping of a mouse position
// to one of them. Button k (1..8) gives command k of the command loop.

#include <array>
#include <optional>
#include <string_view>

#include "app/control_state.h"

namespace trialsim {

inline constexpr int title_button_count = 8;
inline constexpr int simulation_command = 7;
inline constexpr int default_input_command = 8;

struct TitleButton {
    ButtonRect face; // the face is (x, y)-(x + width, y + height), corners included
    std::string_view label;
};

/// Buttons 1..8; element 0 is unused.
extern const std::array<TitleButton, title_button_count + 1> title_buttons;

/// The button numbered `command` (1..8).
const TitleButton& title_button(int command);

/// The number of the first button (1..8 in order) whose face widened by three
/// pixels on every side, x - 3 <= mx <= x + width + 3 and
/// y - 3 <= my <= y + height + 3, holds the point; nothing when none does.
std::optional<int> button_at(int mx, int my);

/// The hit test: on a hit, records the button as the pending command with its
/// face and returns true; otherwise writes nothing and returns false.
bool hit_test_buttons(ControlState& control, int mx, int my);

} // namespace trialsim
