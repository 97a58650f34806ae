#include "platform/dialog_templates.h"

#include <algorithm>

namespace trialsim {

const ControlTemplate* find_control(const DialogTemplate& dialog, int control_id)
{
    if (control_id == unaddressed_control)
        return nullptr;
    const auto found = std::ranges::find(dialog.controls, control_id, &ControlTemplate::id);
    return found == dialog.controls.end() ? nullptr : &*found;
}

} // namespace trialsim
