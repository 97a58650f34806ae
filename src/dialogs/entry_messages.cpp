/*
 * Shows the two rejection boxes through one helper. Both use the stop icon with Retry and Cancel,
 * and only a Cancel answer ends the dialog, with standard_cancel_id. For an illegal entry, the
 * reason is handed to the layer before its box is shown.
 */
#include "dialogs/entry_messages.h"

namespace trialsim {
namespace {

void show_rejection(DialogLayer& layer, DialogHandle dialog, std::string_view text, std::string_view caption)
{
    const MessageAnswer answer =
        layer.show_message_box(dialog, text, caption, MessageIcon::stop, MessageButtons::retry_cancel);
    // On Retry nothing is done, so the dialog stays open with its controls as typed.
    if (answer == MessageAnswer::cancel) layer.exit_dialog(dialog, standard_cancel_id);
}

} // namespace

void show_illegal_entries(DialogLayer& layer, DialogHandle dialog, std::string_view reason)
{
    if (!reason.empty()) layer.explain_next_message(reason);
    show_rejection(layer, dialog, illegal_entries_text, illegal_entries_caption);
}

void show_incomplete_entries(DialogLayer& layer, DialogHandle dialog)
{
    show_rejection(layer, dialog, incomplete_entries_text, incomplete_entries_caption);
}

} // namespace trialsim
