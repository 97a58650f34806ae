#pragma once
// A dialog template as data: its title and its controls in reading order (top
// to bottom, label before the control it names). A platform implementation lays
// a dialog out from this; geometry is its own business. Which templates exist
// is the program's business (dialogs/dialog_catalog.h); the layers are handed
// the template they show. Every dialog uses a modal popup frame with a
// caption and a close box, font "MS Sans Serif" at 8 points. In a button
// caption '&' marks the next letter as the keyboard mnemonic.

#include <span>
#include <string_view>

namespace trialsim {

enum class ControlKind { static_text, group_box, edit, radio_button, push_button };

/// Id of a static text or group box that the program never addresses.
inline constexpr int unaddressed_control = -1;

struct ControlTemplate {
    ControlKind kind = ControlKind::static_text;
    int id = unaddressed_control;
    /// Caption of a static text, group box, radio button or push button; empty for an edit.
    std::string_view text;
    /// Caption of the group box that encloses the control; empty at the top level.
    std::string_view group;
    /// Edit: the name of the TrialDesign entry text it shows, and that text's length.
    std::string_view entry_text;
    int entry_length = 0;
    /// Radio button: the value it stands for in its group.
    int value = 0;
    /// Push button: the default button of the dialog.
    bool is_default = false;
    /// Push button: the help template it opens, 0 for none.
    int help_template = 0;
};

struct DialogTemplate {
    int id = 0;
    std::string_view title;
    std::span<const ControlTemplate> controls;
};

/// The control with id `control_id` in `dialog`, or nullptr when there is none.
const ControlTemplate* find_control(const DialogTemplate& dialog, int control_id);

/// The caption that names the control to a user: the nearest static text
/// before it in the template (its label to the left); empty when there is none.
std::string_view control_label(const DialogTemplate& dialog, int control_id);

} // namespace trialsim
