#pragma once
// A dialog layer without a display, driven by a script: tests and the batch
// tool queue what the user would do (type into an edit, click a radio button,
// press a push button, click the close box) and how message boxes are
// answered, then call an edit operation. Whatever dialog is modal takes the
// next step. When the steps run out while a dialog is modal, it ends as if its
// close box were clicked, so a short script never hangs. A message box with no
// answer queued is answered Cancel (Retry/Cancel boxes) or OK.
//
// The layer records every dialog shown, with the texts and radio selections
// it was opened with, and every message box, with the control whose text was
// read last before it (the field an OK handler rejected) and the reason the
// handler gave for it.
//
// Controls are checked against the dialog's template: a step or a call that
// names a control the template lacks, or a control of the wrong kind, throws
// std::logic_error, since it is a fault in the script or in the dialog code.

#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog_layer.h"
#include "platform/dialog_templates.h"

namespace trialsim {

/// One user action of a script.
struct ScriptStep {
    enum class Kind { type_text, select_radio, press_button, press_default, close_box };
    Kind kind = Kind::close_box;
    int control_id = standard_cancel_id;
    std::string text; // type_text: the control's whole new text
};

/// A dialog as it was shown: filled on opening, exit value set when it ended.
struct OpenedDialog {
    int template_id = 0;
    std::map<int, std::string> texts; // every edit control, "" when not filled
    std::vector<int> selected_radios;
    int exit_value = dialog_not_shown;

    /// The text edit `control_id` showed on opening ("" when not filled).
    std::string text(int control_id) const;
    bool selected(int radio_id) const;
};

/// A message box as it was shown and answered.
struct ShownMessageBox {
    int owner_template = 0; // template of the owning dialog, 0 for the frame window
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::none;
    MessageButtons buttons = MessageButtons::ok;
    int last_read_control = 0;  // control whose text was read last before the box, 0 for none
    int last_read_template = 0; // template of the dialog it was read from
    MessageAnswer answer = MessageAnswer::ok;
    std::string reason; // what explain_next_message gave just before, "" for none
};

class HeadlessDialogLayer final : public DialogLayer {
public:
    // Script: each call queues one step and returns the layer for chaining.
    HeadlessDialogLayer& type(int control_id, std::string text);
    HeadlessDialogLayer& type_all(std::initializer_list<std::pair<int, std::string>> entries);
    HeadlessDialogLayer& select(int radio_id);
    HeadlessDialogLayer& press(int button_id);
    /// Presses the running dialog's default button, as the Enter key does.
    HeadlessDialogLayer& press_default();
    HeadlessDialogLayer& close_box();
    HeadlessDialogLayer& answer(MessageAnswer answer);

    std::size_t steps_left() const { return steps_.size(); }

    // Records, oldest first.
    const std::vector<OpenedDialog>& opened_dialogs() const { return opened_; }
    const std::vector<ShownMessageBox>& message_boxes() const { return boxes_; }
    /// Forgets the records and any steps and answers still queued.
    void reset();

    // DialogLayer.
    DialogHandle create_dialog(const DialogTemplate& layout) override;
    void set_control_text(DialogHandle dialog, int control_id, std::string_view text) override;
    void select_radio(DialogHandle dialog, int control_id) override;
    void attach_handler(DialogHandle dialog, int control_id, DialogHandler handler) override;
    int run_modal(DialogHandle dialog) override;
    void get_control_text(DialogHandle dialog, int control_id, std::span<char> buffer) override;
    void exit_dialog(DialogHandle dialog, int exit_value) override;
    void release_dialog(DialogHandle dialog) override;
    MessageAnswer show_message_box(DialogHandle owner, std::string_view text, std::string_view caption,
                                   MessageIcon icon, MessageButtons buttons) override;
    void explain_next_message(std::string_view reason) override;

private:
    struct Control {
        const ControlTemplate* layout = nullptr;
        std::string text;
        bool selected = false;
        DialogHandler handler;
    };
    struct Record {
        const DialogTemplate* layout = nullptr;
        int template_id = 0;
        std::map<int, Control> controls;
        bool running = false;
        bool ended = false;
        int exit_value = 0;
    };

    Record& record(DialogHandle dialog);
    Control& control(DialogHandle dialog, int control_id, ControlKind kind);
    Control& control(DialogHandle dialog, int control_id, ControlKind kind, ControlKind other_kind);
    OpenedDialog snapshot(const Record& dialog) const;
    void perform(DialogHandle dialog, const ScriptStep& step);
    int default_button(DialogHandle dialog);
    void click(DialogHandle dialog, int control_id);
    void click_close_box(DialogHandle dialog);

    std::map<DialogHandle, Record> records_; // node-based: records stay put while handlers nest dialogs
    DialogHandle next_handle_ = 1;
    std::deque<ScriptStep> steps_;
    std::deque<MessageAnswer> answers_;
    std::vector<OpenedDialog> opened_;
    std::vector<ShownMessageBox> boxes_;
    int last_read_control_ = 0;
    int last_read_template_ = 0;
    std::string next_reason_;
};

} // namespace trialsim
