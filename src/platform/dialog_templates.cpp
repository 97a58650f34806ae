#include "platform/dialog_templates.h"

#include <algorithm>
#include <vector>

namespace trialsim {

std::span<const DialogTemplate> dialog_templates()
{
    static const std::vector<DialogTemplate> all = [] {
        std::vector<DialogTemplate> joined(input_dialog_templates().begin(), input_dialog_templates().end());
        joined.insert(joined.end(), help_dialog_templates().begin(), help_dialog_templates().end());
        return joined;
    }();
    return all;
}

const DialogTemplate* find_dialog_template(int template_id)
{
    const auto all = dialog_templates();
    const auto found = std::ranges::find(all, template_id, &DialogTemplate::id);
    return found == all.end() ? nullptr : &*found;
}

const ControlTemplate* find_control(const DialogTemplate& dialog, int control_id)
{
    if (control_id == unaddressed_control)
        return nullptr;
    const auto found = std::ranges::find(dialog.controls, control_id, &ControlTemplate::id);
    return found == dialog.controls.end() ? nullptr : &*found;
}

} // namespace trialsim
