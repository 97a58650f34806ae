/*
 * Runs an input dialog from its description: opens the template, copies the stored radio choice
 * into pending_choice, fills the edits from their design keys, attaches the OK, Help and radio
 * handlers, then runs it modally and releases it. Radio clicks change only pending_choice. An OK
 * handler reads the edits through ControlEntries, and answer_ok either exits or shows the refusal
 * while the dialog stays open.
 */
#include "dialogs/input_dialog.h"

#include "dialogs/dialog_catalog.h"
#include "dialogs/entry_messages.h"

namespace trialsim {
namespace {

// Returns null for any control that is not an edit; an edit maps to the key of the dialog's
// category that its entry text names once "_text" is removed.
const DesignKey* key_of_control(const InputDialog& description, const ControlTemplate& control)
{
    if (control.kind != ControlKind::edit) return nullptr;
    return find_design_key(description.category, key_name_of_entry_text(control.entry_text));
}

void fill_edits(OpenDialog& dialog)
{
    // Edits whose key is not shown for this design keep the text the template gave them.
    for (const ControlTemplate& control : dialog_template(dialog.description.template_id).controls)
        if (const DesignKey* key = key_of_control(dialog.description, control))
            if (key->shown_for.holds(dialog.design))
                dialog.layer.set_control_text(dialog.handle, control.id, key->read(dialog.design));
}

void open_radio_group(OpenDialog& dialog)
{
    const RadioGroup& group = dialog.description.radios;
    if (group.stored_choice == nullptr) return;
    // Copies the value through the member pointer; if no button has this value, none is selected
    // but pending_choice still holds it.
    dialog.pending_choice = dialog.design.*group.stored_choice;
    for (const RadioBinding& button : group.buttons)
        if (button.value == dialog.pending_choice) dialog.layer.select_radio(dialog.handle, button.control_id);
}

void attach_handlers(OpenDialog& dialog)
{
    const InputDialog& description = dialog.description;
    // Each lambda holds a reference to the OpenDialog on run_input_dialog's stack, which is valid
    // only while run_modal runs.
    dialog.layer.attach_handler(dialog.handle, description.ok_id,
                                [&dialog](DialogHandle, int, DialogEvent) { dialog.description.on_ok(dialog); });
    dialog.layer.attach_handler(dialog.handle, description.help_id, [&dialog](DialogHandle, int, DialogEvent) {
        show_help(dialog.layer, dialog.description.help_template);
    });
    for (const RadioBinding& button : description.radios.buttons)
        dialog.layer.attach_handler(dialog.handle, button.control_id,
                                    [&dialog, button](DialogHandle handle, int, DialogEvent) {
                                        dialog.layer.select_radio(handle, button.control_id);
                                        // Only the pending choice changes here; TrialDesign is
                                        // left alone until OK.
                                        dialog.pending_choice = button.value;
                                    });
}

} // namespace

std::string_view ControlEntries::text(const DesignKey& key)
{
    // Blanking first stops a shorter entry from showing the tail of the text read before it.
    std::ranges::fill(buffer_, ' ');
    for (const ControlTemplate& control : dialog_template(dialog_.description.template_id).controls)
        if (key_of_control(dialog_.description, control) == &key) {
            dialog_.layer.get_control_text(dialog_.handle, control.id, std::span(buffer_));
            break;
        }
    // Returns the whole buffer, trailing blanks included. With no matching edit the view is all
    // blanks, and the next call overwrites it.
    return {buffer_.data(), buffer_.size()};
}

std::string_view key_name_of_entry_text(std::string_view entry_text)
{
    constexpr std::string_view suffix = "_text";
    if (entry_text.ends_with(suffix)) entry_text.remove_suffix(suffix.size());
    return entry_text;
}

void run_input_dialog(const InputDialog& description, TrialDesign& design, DialogLayer& layer)
{
    OpenDialog dialog{layer, layer.create_dialog(dialog_template(description.template_id)), design, description};
    open_radio_group(dialog);
    fill_edits(dialog);
    attach_handlers(dialog);
    // Returns once the dialog ends through OK's exit, Cancel or the close box; the dialog is
    // released in every case.
    layer.run_modal(dialog.handle);
    layer.release_dialog(dialog.handle);
}

void show_help(DialogLayer& layer, int help_template)
{
    const DialogHandle help = layer.create_dialog(dialog_template(help_template));
    layer.run_modal(help);
    layer.release_dialog(help);
}

void answer_ok(OpenDialog& dialog, const Acceptance& acceptance)
{
    // An empty Acceptance means nothing was refused.
    if (!acceptance) {
        dialog.layer.exit_dialog(dialog.handle, dialog.description.ok_id);
        return;
    }
    if (acceptance->problem == EntryProblem::not_complete)
        show_incomplete_entries(dialog.layer, dialog.handle);
    else
        show_illegal_entries(dialog.layer, dialog.handle, acceptance->reason);
}

void confirm_category(OpenDialog& dialog)
{
    ControlEntries entries(dialog);
    answer_ok(dialog, accept_category(dialog.description.category, entries, dialog.design));
}

} // namespace trialsim
