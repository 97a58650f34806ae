#pragma once
// The dialog layer on Qt 6 Widgets.
//
// Threads: widgets live on the GUI thread, while the command loop calls the
// edit operations on the program thread. Every operation of this layer runs
// its work on the GUI thread (gui_thread.h) and returns when that is done;
// run_modal returns when the dialog has ended, so the calling thread waits
// out the whole modal run. The dialog's event loop, and with it every handler
// attached to the dialog, runs on the GUI thread. A handler that opens a
// sub-dialog or a message box is already on the GUI thread, so that nests
// directly, in the running dialog's event loop. The calling thread is blocked
// meanwhile, so nothing the handlers write is touched by two threads at once.
// Called on the GUI thread itself (the Help menu's introduction), the layer
// runs everything directly.
//
// Each dialog record keeps the values of its controls: set_control_text and
// select_radio write them to the record and the widgets; exit_dialog reads
// every control back into the record before the modal run ends, and
// get_control_text reads the widget while the dialog runs and the record
// after it has ended.

#include <QPointer>

#include <map>
#include <string>
#include <vector>

#include "platform/dialog_layer.h"
#include "platform/dialog_templates.h"

class QWidget;

namespace trialsim::qt {

class TemplateDialog;

class QtDialogLayer final : public DialogLayer {
public:
    QtDialogLayer() = default;
    QtDialogLayer(const QtDialogLayer&) = delete;
    QtDialogLayer& operator=(const QtDialogLayer&) = delete;
    /// Deletes the widgets of records that were never released.
    ~QtDialogLayer() override;

    /// The frame window: owner of the dialogs run outside another dialog and
    /// of the message boxes with owner `no_dialog`. nullptr (the default)
    /// leaves them without an owner.
    void set_frame(QWidget* frame);

    /// The widget of a dialog record, nullptr when the record does not exist
    /// or names no template. For tests and pictures; use on the GUI thread.
    TemplateDialog* dialog_widget(DialogHandle dialog) const;

    DialogHandle create_dialog(const DialogTemplate& layout) override;
    void set_control_text(DialogHandle dialog, int control_id, std::string_view text) override;
    void select_radio(DialogHandle dialog, int control_id) override;
    void attach_handler(DialogHandle dialog, int control_id, DialogHandler handler) override;
    int run_modal(DialogHandle dialog) override;
    void get_control_text(DialogHandle dialog, int control_id, std::span<char> buffer) override;
    void exit_dialog(DialogHandle dialog, int exit_value) override;
    void release_dialog(DialogHandle dialog) override;
    /// A refusal (a box with Retry and Cancel) names the field read last in
    /// its dialog, and the reason given just before, on a second line; Retry
    /// gives that field the focus with its text selected.
    MessageAnswer show_message_box(DialogHandle owner, std::string_view text, std::string_view caption,
                                   MessageIcon icon, MessageButtons buttons) override;
    void explain_next_message(std::string_view reason) override;

private:
    struct Record {
        const DialogTemplate* layout = nullptr;
        QPointer<TemplateDialog> widget;  // null when the template does not exist, or its owner deleted it
        std::map<int, std::string> texts; // edits and static texts
        std::map<int, bool> selected;     // radio buttons
        std::map<int, DialogHandler> handlers;
        bool running = false;
        bool ended = false;
        int exit_value = standard_cancel_id;
    };

    // All of these run on the GUI thread.
    Record* find(DialogHandle dialog);
    const ControlTemplate* control_of(const Record& record, int control_id) const;
    void connect_controls(DialogHandle dialog, Record& record);
    void click(DialogHandle dialog, int control_id);
    void close_box(DialogHandle dialog);
    void read_back(Record& record);
    void select_in_record(Record& record, int control_id);
    QWidget* owner_for_run() const;
    int run_on_this_thread(DialogHandle dialog);
    void end(DialogHandle dialog, int exit_value);

    std::map<DialogHandle, Record> records_; // node-based: records stay put while handlers nest dialogs
    std::vector<DialogHandle> running_;      // dialogs whose modal run is under way, innermost last
    DialogHandle next_handle_ = 1;
    QPointer<QWidget> frame_;
    // The field the dialogs' checks read last and the reason for the next
    // box: what a refusal names. GUI thread.
    DialogHandle last_read_dialog_ = no_dialog;
    int last_read_control_ = 0;
    std::string next_reason_;
};

} // namespace trialsim::qt
