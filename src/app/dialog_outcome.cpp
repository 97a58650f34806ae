#include "app/dialog_outcome.h"

namespace trialsim {

// Handlers are called with the layer's own handle; they reach the layer
// through the dialog they were given, which holds this watch.
void DialogOutcomeWatch::attach_handler(DialogHandle dialog, int control_id, DialogHandler handler)
{
    layer_.attach_handler(dialog, control_id, std::move(handler));
}

int DialogOutcomeWatch::run_modal(DialogHandle dialog)
{
    ++depth_;
    const int exit_value = layer_.run_modal(dialog);
    if (--depth_ == 0) outer_exit_ = exit_value;
    return exit_value;
}

} // namespace trialsim
