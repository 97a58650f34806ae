/*
 * Looks up the controls of a dialog template by id, and finds a control's label by walking back
 * from it to the nearest static text that has a caption.
 */
#include "platform/dialog_templates.h"

#include <algorithm>

namespace trialsim {

const ControlTemplate* find_control(const DialogTemplate& dialog, int control_id)
{
    // Many labels share the unaddressed id, so that id never matches.
    if (control_id == unaddressed_control) return nullptr;
    const auto found = std::ranges::find(dialog.controls, control_id, &ControlTemplate::id);
    return found == dialog.controls.end() ? nullptr : &*found;
}

std::string_view control_label(const DialogTemplate& dialog, int control_id)
{
    const ControlTemplate* control = find_control(dialog, control_id);
    if (control == nullptr) return {};
    for (auto it = dialog.controls.begin() + (control - dialog.controls.data()); it != dialog.controls.begin();) {
        --it;
        if (it->kind == ControlKind::static_text && !it->text.empty()) return it->text;
    }
    return {};
}

} // namespace trialsim
