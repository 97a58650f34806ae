#include "app/introduction.h"

#include "dialogs/dialog_catalog.h"
#include "dialogs/dialog_resources.h"
#include "platform/dialog_layer.h"

namespace trialsim {

void show_introduction(DialogLayer& dialogs)
{
    // No handler: "OK" and the close box end the dialog by the layer's default.
    const DialogHandle dialog = dialogs.create_dialog(dialog_template(resource::introduction_dialog));
    dialogs.run_modal(dialog);
    dialogs.release_dialog(dialog);
}

} // namespace trialsim
