#include "dialogs/input_dialog.h"

#include <variant>

#include "dialogs/dialog_catalog.h"
#include "dialogs/field_processing.h"

namespace trialsim {
namespace {

void fill_edit(OpenDialog& dialog, int control_id, const TextField& text)
{
    dialog.layer.set_control_text(dialog.handle, control_id, text.read(dialog.design));
}

void fill_edits(OpenDialog& dialog)
{
    for (const InputField& field : dialog.description.fields)
        std::visit([&dialog](const auto& bound) { fill_edit(dialog, bound.control_id, bound.text); }, field);
    for (const EditBinding& edit : dialog.description.other_edits)
        if (edit.shown_for_choice == 0 || edit.shown_for_choice == dialog.pending_choice)
            fill_edit(dialog, edit.control_id, edit.text);
}

void open_radio_group(OpenDialog& dialog)
{
    const RadioGroup& group = dialog.description.radios;
    if (group.stored_choice == nullptr)
        return;
    dialog.pending_choice = dialog.design.*group.stored_choice;
    for (const RadioBinding& button : group.buttons)
        if (button.value == dialog.pending_choice)
            dialog.layer.select_radio(dialog.handle, button.control_id);
}

void attach_handlers(OpenDialog& dialog)
{
    const InputDialog& description = dialog.description;
    dialog.layer.attach_handler(dialog.handle, description.ok_id,
                                [&dialog](DialogHandle, int, DialogEvent) { dialog.description.on_ok(dialog); });
    dialog.layer.attach_handler(dialog.handle, description.help_id, [&dialog](DialogHandle, int, DialogEvent) {
        show_help(dialog.layer, dialog.description.help_template);
    });
    for (const RadioBinding& button : description.radios.buttons)
        dialog.layer.attach_handler(dialog.handle, button.control_id,
                                    [&dialog, button](DialogHandle handle, int, DialogEvent) {
                                        dialog.layer.select_radio(handle, button.control_id);
                                        dialog.pending_choice = button.value;
                                    });
}

} // namespace

void run_input_dialog(const InputDialog& description, TrialDesign& design, DialogLayer& layer)
{
    OpenDialog dialog{layer, layer.create_dialog(dialog_template(description.template_id)), design, description};
    open_radio_group(dialog);
    fill_edits(dialog);
    attach_handlers(dialog);
    layer.run_modal(dialog.handle);
    layer.release_dialog(dialog.handle);
}

void show_help(DialogLayer& layer, int help_template)
{
    const DialogHandle help = layer.create_dialog(dialog_template(help_template));
    layer.run_modal(help);
    layer.release_dialog(help);
}

void confirm_fields(OpenDialog& dialog)
{
    dialog.design.*dialog.description.complete_flag = 0;
    if (process_fields(dialog, dialog.description.fields))
        complete_dialog(dialog);
}

void complete_dialog(OpenDialog& dialog)
{
    dialog.design.*dialog.description.complete_flag = 1;
    dialog.layer.exit_dialog(dialog.handle, dialog.description.ok_id);
}

} // namespace trialsim
