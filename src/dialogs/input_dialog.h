#pragma once
// The pattern every input dialog follows. Opening fills each edit control
// from its entry text, copies the stored radio choice into a pending choice
// and selects its button, and attaches the handlers: OK (or "Next", "Ok"),
// Help and the radio buttons. Cancel and the close box need no handler: the
// layer ends the dialog and nothing in TrialDesign changes. Only the OK
// handler writes TrialDesign: field by field, in a fixed order, each field
// checked, parsed, normalised and stored, then its entry text stored; the
// first rejected field stops it, the earlier fields keeping what they got.

#include <span>

#include "design/trial_design.h"
#include "dialogs/input_field.h"
#include "platform/dialog_layer.h"

namespace trialsim {

/// An edit control and the entry text it shows on opening. A control with a
/// `shown_for_choice` belongs to that value of the dialog's radio group and
/// opens empty unless the stored choice is that value.
struct EditBinding {
    int control_id = 0;
    TextField text;
    int shown_for_choice = 0;  // 0: always filled
};

struct RadioBinding {
    int control_id = 0;
    int value = 0;
};

/// The radio group of a dialog (a dialog has at most one).
struct RadioGroup {
    int TrialDesign::*stored_choice = nullptr;  // nullptr: the dialog has no radio buttons
    std::span<const RadioBinding> buttons;
};

struct OpenDialog;

/// A dialog's description. Its edit controls are those of `fields`, always
/// filled on opening, and `other_edits`, which the OK handler reads on its
/// own terms.
struct InputDialog {
    int template_id = 0;
    std::span<const InputField> fields;  // processing order, for confirm_fields
    std::span<const EditBinding> other_edits;
    RadioGroup radios;
    int ok_id = 0;
    int help_id = 0;
    int help_template = 0;
    int TrialDesign::*complete_flag = nullptr;
    void (*on_ok)(OpenDialog& dialog) = nullptr;
};

/// A dialog while it runs: what its handlers work on.
struct OpenDialog {
    DialogLayer& layer;
    DialogHandle handle;
    TrialDesign& design;
    const InputDialog& description;
    int pending_choice = 0;
};

/// Opens `description`, runs it modally and releases it once it has ended.
void run_input_dialog(const InputDialog& description, TrialDesign& design, DialogLayer& layer);

/// Runs the help dialog `help_template` above the open dialog until its "OK".
void show_help(DialogLayer& layer, int help_template);

/// The usual OK handler: clears the category's flag, processes the
/// description's fields in order, and on success sets the flag and exits.
void confirm_fields(OpenDialog& dialog);

/// Every field has been accepted: sets the category's flag to 1 and exits the
/// dialog with the id of its OK button.
void complete_dialog(OpenDialog& dialog);

} // namespace trialsim
