/*
 * Implements the dialog layer by keeping one Record per handle, holding the template, the widget
 * and copies of control values. Each public operation runs its work through run_on_gui_thread.
 * Button clicks and the close box reach click and close_box, which run an attached handler or the
 * default behaviour. end copies every widget back into the record before done(), so values stay
 * readable after the run.
 */
#include "platform/qt/qt_dialog_layer.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/qt/gui_thread.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_template_dialog.h"

namespace trialsim::qt {
namespace {

QString to_qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// The text an edit or static control shows, "" for other kinds.
std::string widget_text(QWidget* widget)
{
    if (const auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
    if (const auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    return {};
}

// Widgets that are neither a line edit nor a label, a null one included, are left untouched.
void set_widget_text(QWidget* widget, std::string_view text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(to_qstring(text));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(to_qstring(text));
}

/// The widget of a control, nullptr when the dialog's widget is gone.
QWidget* control_widget(TemplateDialog* dialog, int control_id)
{
    return dialog == nullptr ? nullptr : dialog->control(control_id);
}

// Only these kinds get an entry in Record::texts, so text reads and writes on other controls are
// ignored.
bool has_text(ControlKind kind) { return kind == ControlKind::edit || kind == ControlKind::static_text; }

} // namespace

QtDialogLayer::~QtDialogLayer()
{
    for (auto& [handle, record] : records_) {
        if (record.widget == nullptr) continue;
        // Off the GUI thread, deleteLater leaves the deletion to the GUI thread's event loop.
        if (on_gui_thread())
            delete record.widget;
        else
            record.widget->deleteLater();
    }
}

void QtDialogLayer::set_frame(QWidget* frame)
{
    run_on_gui_thread([&] { frame_ = frame; });
}

TemplateDialog* QtDialogLayer::dialog_widget(DialogHandle dialog) const
{
    const auto found = records_.find(dialog);
    return found == records_.end() ? nullptr : found->second.widget;
}

QtDialogLayer::Record* QtDialogLayer::find(DialogHandle dialog)
{
    const auto found = records_.find(dialog);
    return found == records_.end() ? nullptr : &found->second;
}

const ControlTemplate* QtDialogLayer::control_of(const Record& record, int control_id) const
{
    return record.layout == nullptr ? nullptr : find_control(*record.layout, control_id);
}

DialogHandle QtDialogLayer::create_dialog(const DialogTemplate& layout)
{
    DialogHandle handle = no_dialog;
    run_on_gui_thread([&] {
        // Handles count up from 1 and are not reused, since next_handle_ only grows.
        handle = next_handle_++;
        Record& created = records_[handle];
        created.layout = &layout;
        created.widget = new TemplateDialog(*created.layout);
        for (const ControlTemplate& control : created.layout->controls) {
            if (control.id == unaddressed_control) continue;
            // The record's first text is whatever the freshly built widget shows.
            if (has_text(control.kind)) created.texts[control.id] = widget_text(created.widget->control(control.id));
            if (control.kind == ControlKind::radio_button) created.selected[control.id] = false;
        }
        connect_controls(handle, created);
    });
    return handle;
}

void QtDialogLayer::connect_controls(DialogHandle dialog, Record& record)
{
    for (const auto& [control_id, widget] : record.widget->controls()) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button == nullptr) continue;
        const int id = control_id;
        // The dialog widget is the connection's context, so the lambda is dropped with it;
        // capturing the handle, not the Record, means a released record is simply not found.
        QObject::connect(button, &QAbstractButton::clicked, record.widget, [this, dialog, id] { click(dialog, id); });
    }
    record.widget->set_close_request([this, dialog] { close_box(dialog); });
}

void QtDialogLayer::set_control_text(DialogHandle dialog, int control_id, std::string_view text)
{
    run_on_gui_thread([&] {
        Record* record = find(dialog);
        const ControlTemplate* control = record == nullptr ? nullptr : control_of(*record, control_id);
        // Unknown handles, unknown ids and controls without text are ignored silently.
        if (control == nullptr || !has_text(control->kind)) return;
        record->texts[control_id] = std::string(text);
        set_widget_text(control_widget(record->widget, control_id), text);
    });
}

void QtDialogLayer::select_in_record(Record& record, int control_id)
{
    const ControlTemplate* chosen = control_of(record, control_id);
    if (chosen == nullptr || chosen->kind != ControlKind::radio_button) return;
    // Only radios of the chosen one's group change: the chosen becomes true, its group mates
    // false, as the button group does on the widgets.
    for (auto& [id, selected] : record.selected)
        if (control_of(record, id)->group == chosen->group) selected = id == control_id;
}

void QtDialogLayer::select_radio(DialogHandle dialog, int control_id)
{
    run_on_gui_thread([&] {
        Record* record = find(dialog);
        if (record == nullptr || !record->selected.contains(control_id)) return;
        select_in_record(*record, control_id);
        // The button group keeps the other buttons of the group cleared.
        if (auto* radio = qobject_cast<QRadioButton*>(control_widget(record->widget, control_id)))
            radio->setChecked(true);
    });
}

void QtDialogLayer::attach_handler(DialogHandle dialog, int control_id, DialogHandler handler)
{
    run_on_gui_thread([&] {
        Record* record = find(dialog);
        const ControlTemplate* control = record == nullptr ? nullptr : control_of(*record, control_id);
        // Handlers are kept only for the button kinds that connect_controls wires to click; a new
        // one replaces the old.
        if (control == nullptr ||
            (control->kind != ControlKind::push_button && control->kind != ControlKind::radio_button))
            return;
        record->handlers[control_id] = std::move(handler);
    });
}

QWidget* QtDialogLayer::owner_for_run() const
{
    // A dialog started inside another's run is owned by the innermost running dialog; otherwise
    // the frame owns it.
    if (!running_.empty()) return records_.at(running_.back()).widget;
    return frame_;
}

int QtDialogLayer::run_modal(DialogHandle dialog)
{
    int exit_value = dialog_not_shown;
    run_on_gui_thread([&] { exit_value = run_on_this_thread(dialog); });
    return exit_value;
}

int QtDialogLayer::run_on_this_thread(DialogHandle dialog)
{
    Record* record = find(dialog);
    // A dialog already running is not entered again; dialog_not_shown tells the caller nothing was
    // shown.
    if (record == nullptr || record->widget == nullptr || record->running) return dialog_not_shown;
    const QPointer<TemplateDialog> widget = record->widget;
    // Passing the current flags keeps the widget a separate window, since Qt's setParent without
    // flags resets them.
    widget->setParent(owner_for_run(), widget->windowFlags());
    widget->setWindowModality(Qt::ApplicationModal);
    record->running = true;
    record->ended = false;
    running_.push_back(dialog);
    widget->exec();
    running_.pop_back();
    // Looked up again after exec(); if the record is gone the run counts as cancelled.
    record = find(dialog);
    if (record == nullptr) return standard_cancel_id;
    record->running = false;
    if (!record->ended) {
        // The run was ended from outside (the application quitting): as by the close box.
        read_back(*record);
        record->ended = true;
        record->exit_value = standard_cancel_id;
    }
    return record->exit_value;
}

void QtDialogLayer::click(DialogHandle dialog, int control_id)
{
    Record* record = find(dialog);
    // Clicks outside a run or after end are ignored, so a second click on OK after done() does
    // nothing.
    if (record == nullptr || !record->running || record->ended) return;
    const auto attached = record->handlers.find(control_id);
    // An attached handler replaces the default behaviour: a push button with a handler ends the
    // dialog only if the handler calls exit_dialog.
    if (attached != record->handlers.end() && attached->second) {
        const DialogHandler handler = attached->second; // the handler may replace itself
        handler(dialog, control_id, DialogEvent::clicked);
        return;
    }
    const ControlTemplate* control = control_of(*record, control_id);
    if (control != nullptr && control->kind == ControlKind::radio_button) select_in_record(*record, control_id);
    // Without a handler a push button ends the run with its own id, so clicking control 1 makes
    // run_modal return 1.
    if (control != nullptr && control->kind == ControlKind::push_button) end(dialog, control_id);
}

void QtDialogLayer::close_box(DialogHandle dialog)
{
    Record* record = find(dialog);
    if (record == nullptr) return;
    // If the template has a cancel control, the close box acts exactly as a click on it, its
    // handler included.
    if (control_of(*record, standard_cancel_id) != nullptr)
        click(dialog, standard_cancel_id);
    else if (record->running && !record->ended)
        end(dialog, standard_cancel_id);
}

void QtDialogLayer::get_control_text(DialogHandle dialog, int control_id, std::span<char> buffer)
{
    run_on_gui_thread([&] {
        // The buffer is space-padded, not NUL-terminated: "abc" in ten chars leaves seven trailing
        // spaces; longer texts are cut.
        std::ranges::fill(buffer, ' ');
        // Noted before any check, so a later refusal names this field even when the lookup fails.
        last_read_dialog_ = dialog;
        last_read_control_ = control_id;
        Record* record = find(dialog);
        if (record == nullptr || !record->texts.contains(control_id)) return;
        const std::string text =
            record->ended ? record->texts[control_id] : widget_text(control_widget(record->widget, control_id));
        std::copy_n(text.begin(), std::min(text.size(), buffer.size()), buffer.begin());
    });
}

void QtDialogLayer::read_back(Record& record)
{
    if (record.widget == nullptr) return;
    for (auto& [id, text] : record.texts) text = widget_text(record.widget->control(id));
    for (auto& [id, selected] : record.selected)
        selected = qobject_cast<QAbstractButton*>(record.widget->control(id))->isChecked();
}

void QtDialogLayer::end(DialogHandle dialog, int exit_value)
{
    Record* record = find(dialog);
    if (record == nullptr || record->widget == nullptr) return;
    // Values are copied before done(), so they survive whatever happens to the widget once exec()
    // returns.
    read_back(*record);
    record->ended = true;
    record->exit_value = exit_value;
    // Outside a run this only stores the end and the exit value; done() is what makes exec()
    // return in run_on_this_thread.
    if (record->running) record->widget->done(exit_value);
}

void QtDialogLayer::exit_dialog(DialogHandle dialog, int exit_value)
{
    run_on_gui_thread([&] { end(dialog, exit_value); });
}

void QtDialogLayer::release_dialog(DialogHandle dialog)
{
    run_on_gui_thread([&] {
        Record* record = find(dialog);
        // A running dialog cannot be released; the call is then ignored.
        if (record == nullptr || record->running) return;
        delete record->widget;
        records_.erase(dialog);
    });
}

MessageAnswer QtDialogLayer::show_message_box(DialogHandle owner, std::string_view text, std::string_view caption,
                                              MessageIcon icon, MessageButtons buttons)
{
    MessageAnswer answer = MessageAnswer::cancel;
    run_on_gui_thread([&] {
        QWidget* owner_widget = frame_;
        const Record* record = owner != no_dialog ? find(owner) : nullptr;
        // An owner handle without a record or a widget gives the box no owner, not the frame.
        if (owner != no_dialog) owner_widget = record != nullptr ? record->widget : nullptr;
        // The reason is used up by this box whether or not it is a refusal, so it never reaches a
        // later one.
        const std::string reason = std::exchange(next_reason_, {});
        const bool refusal = buttons == MessageButtons::retry_cancel && record != nullptr &&
                             record->layout != nullptr && last_read_dialog_ == owner;
        if (!refusal) {
            answer = run_message_box(owner_widget, text, caption, icon, buttons);
            return;
        }
        // The box's own text stays its first line; the field and the reason follow.
        std::string shown(text);
        const std::string_view label = control_label(*record->layout, last_read_control_);
        // With text "Bad value.", label "Dose" and reason "must be positive" the box shows "Bad
        // value.\nDose: must be positive"; an empty label leaves only the reason.
        if (!label.empty() || !reason.empty()) shown += "\n";
        shown += label;
        if (!label.empty() && !reason.empty()) shown += ": ";
        shown += reason;
        answer = run_message_box(owner_widget, shown, caption, icon, buttons);
        if (answer != MessageAnswer::retry) return;
        // Retry puts the focus on the field with its text selected, so typing replaces it.
        if (auto* edit = qobject_cast<QLineEdit*>(control_widget(record->widget, last_read_control_))) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        }
    });
    return answer;
}

void QtDialogLayer::explain_next_message(std::string_view reason)
{
    run_on_gui_thread([&] { next_reason_ = std::string(reason); });
}

} // namespace trialsim::qt
