#pragma once
// The pattern every input dialog follows. Opening fills each edit control
// from the entry text of the design key it shows (empty when the key belongs
// to another value of the dialog's stored choice), copies the stored radio
// choice into a pending choice and selects its button, and attaches the
// handlers: OK (or "Next", "Ok"), Help and the radio buttons. Cancel and the
// close box need no handler: the layer ends the dialog and nothing in
// TrialDesign changes. Only the OK handler writes TrialDesign, through the
// plain OK of its category (design/entry_acceptance.h) reading the edit
// controls; a refusal shows its message box.

#include <span>
#include <string>
#include <string_view>

#include "design/design_keys.h"
#include "design/entry_acceptance.h"
#include "design/entry_check.h"
#include "design/trial_design.h"
#include "platform/dialog_layer.h"

namespace trialsim {

struct RadioBinding {
    int control_id = 0;
    int value = 0;
};

/// The radio group of a dialog (a dialog has at most one).
struct RadioGroup {
    int TrialDesign::*stored_choice = nullptr; // nullptr: the dialog has no radio buttons
    std::span<const RadioBinding> buttons;
};

struct OpenDialog;

/// A dialog's description. Its edit controls are named by its template; each
/// shows the key of `category` that the control's entry text names.
struct InputDialog {
    int template_id = 0;
    DesignCategory category = DesignCategory::interim_analysis;
    RadioGroup radios;
    int ok_id = 0;
    int help_id = 0;
    int help_template = 0;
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

/// The texts an OK reads: the open dialog's edit controls.
class ControlEntries final : public EntrySource {
public:
    explicit ControlEntries(OpenDialog& dialog) : dialog_(dialog) {}
    std::string_view text(const DesignKey& key) override;

private:
    OpenDialog& dialog_;
    // As long as the longest text an edit can hold (a line edit's limit), so
    // that OK sees an entry whole and can refuse one longer than its field.
    std::string buffer_ = std::string(32767, ' ');
};

/// The design key an edit control's entry text names ("accrual_rate_text" is
/// the key "accrual_rate").
std::string_view key_name_of_entry_text(std::string_view entry_text);

/// Opens `description`, runs it modally and releases it once it has ended.
void run_input_dialog(const InputDialog& description, TrialDesign& design, DialogLayer& layer);

/// Runs the help dialog `help_template` above the open dialog until its "OK".
void show_help(DialogLayer& layer, int help_template);

/// What OK does with its category's answer: exits the dialog with the id of
/// its OK button when nothing was refused, else shows the refusal's message
/// box ("Entries are NOT valid." with the reason, or "Entries are NOT
/// complete.").
void answer_ok(OpenDialog& dialog, const Acceptance& acceptance);

/// The usual OK handler: the plain OK of the dialog's category, answered.
void confirm_category(OpenDialog& dialog);

/// An OK handler that answers the plain OK `Accept` on the edit controls.
template <Acceptance (*Accept)(EntrySource&, TrialDesign&)> void confirm_with(OpenDialog& dialog)
{
    ControlEntries entries(dialog);
    answer_ok(dialog, Accept(entries, dialog.design));
}

/// The same for a plain OK that takes the dialog's pending radio choice.
template <Acceptance (*Accept)(int, EntrySource&, TrialDesign&)> void confirm_choice_with(OpenDialog& dialog)
{
    ControlEntries entries(dialog);
    answer_ok(dialog, Accept(dialog.pending_choice, entries, dialog.design));
}

} // namespace trialsim
