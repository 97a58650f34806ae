/*
 * Plays a scripted user against the dialog layer so dialogs run with no display. Tests queue steps
 * (typing, radio clicks, button presses, the close box) and message-box answers. run_modal takes
 * steps from the front of that one queue, so a handler that runs another dialog consumes the steps
 * after its own click. Each dialog record keeps a state for each addressed control, reached by id.
 * run_modal logs a snapshot of the controls at opening together with the exit value, and each
 * message box is logged with the control last read and any reason given. Script mistakes throw
 * std::logic_error.
 */
#include "platform/headless/headless_dialog_layer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace trialsim {
namespace {

[[noreturn]] void script_fault(const std::string& what) { throw std::logic_error("headless dialog layer: " + what); }

std::string describe(int template_id, int control_id)
{
    return "control " + std::to_string(control_id) + " of template " + std::to_string(template_id);
}

} // namespace

std::string OpenedDialog::text(int control_id) const
{
    const auto found = texts.find(control_id);
    return found == texts.end() ? std::string{} : found->second;
}

bool OpenedDialog::selected(int radio_id) const
{
    return std::ranges::find(selected_radios, radio_id) != selected_radios.end();
}

HeadlessDialogLayer& HeadlessDialogLayer::type(int control_id, std::string text)
{
    // The step is only queued here; its id and kind are checked when run_modal performs it.
    steps_.push_back({ScriptStep::Kind::type_text, control_id, std::move(text)});
    return *this;
}

HeadlessDialogLayer& HeadlessDialogLayer::type_all(std::initializer_list<std::pair<int, std::string>> entries)
{
    for (const auto& [control_id, text] : entries) type(control_id, text);
    return *this;
}

HeadlessDialogLayer& HeadlessDialogLayer::select(int radio_id)
{
    steps_.push_back({ScriptStep::Kind::select_radio, radio_id, {}});
    return *this;
}

HeadlessDialogLayer& HeadlessDialogLayer::press(int button_id)
{
    steps_.push_back({ScriptStep::Kind::press_button, button_id, {}});
    return *this;
}

HeadlessDialogLayer& HeadlessDialogLayer::press_default()
{
    steps_.push_back({ScriptStep::Kind::press_default, 0, {}});
    return *this;
}

HeadlessDialogLayer& HeadlessDialogLayer::close_box()
{
    // perform ignores this id; click_close_box decides what the close box does.
    steps_.push_back({ScriptStep::Kind::close_box, standard_cancel_id, {}});
    return *this;
}

HeadlessDialogLayer& HeadlessDialogLayer::answer(MessageAnswer answer)
{
    answers_.push_back(answer);
    return *this;
}

// Clears only the script and the logs. Records and the handle counter stay, so existing handles
// remain valid and new ones keep counting.
void HeadlessDialogLayer::reset()
{
    steps_.clear();
    answers_.clear();
    opened_.clear();
    boxes_.clear();
    last_read_control_ = 0;
    last_read_template_ = 0;
    next_reason_.clear();
}

DialogHandle HeadlessDialogLayer::create_dialog(const DialogTemplate& layout)
{
    const DialogHandle handle = next_handle_++;
    Record& created = records_[handle];
    created.template_id = layout.id;
    created.layout = &layout;
    for (const ControlTemplate& control : layout.controls)
        if (control.id != unaddressed_control) created.controls[control.id].layout = &control;
    return handle;
}

HeadlessDialogLayer::Record& HeadlessDialogLayer::record(DialogHandle dialog)
{
    const auto found = records_.find(dialog);
    if (found == records_.end()) script_fault("no dialog record " + std::to_string(dialog));
    return found->second;
}

HeadlessDialogLayer::Control& HeadlessDialogLayer::control(DialogHandle dialog, int control_id, ControlKind kind)
{
    return control(dialog, control_id, kind, kind);
}

HeadlessDialogLayer::Control& HeadlessDialogLayer::control(DialogHandle dialog, int control_id, ControlKind kind,
                                                           ControlKind other_kind)
{
    Record& owner = record(dialog);
    const auto found = owner.controls.find(control_id);
    if (found == owner.controls.end()) script_fault(describe(owner.template_id, control_id) + " does not exist");
    const ControlKind actual = found->second.layout->kind;
    // Either of two kinds is accepted, because edits and static texts both hold text.
    if (actual != kind && actual != other_kind)
        script_fault(describe(owner.template_id, control_id) + " is of another kind");
    return found->second;
}

void HeadlessDialogLayer::set_control_text(DialogHandle dialog, int control_id, std::string_view text)
{
    control(dialog, control_id, ControlKind::edit, ControlKind::static_text).text = text;
}

void HeadlessDialogLayer::select_radio(DialogHandle dialog, int control_id)
{
    // Clears every other radio with the same group caption; top-level radios all share the empty
    // caption and so form one group.
    const std::string_view group = control(dialog, control_id, ControlKind::radio_button).layout->group;
    for (auto& [id, other] : record(dialog).controls)
        if (other.layout->kind == ControlKind::radio_button && other.layout->group == group)
            other.selected = id == control_id;
}

void HeadlessDialogLayer::attach_handler(DialogHandle dialog, int control_id, DialogHandler handler)
{
    // Only push buttons and radio buttons take handlers.
    Control& target = control(dialog, control_id, ControlKind::push_button, ControlKind::radio_button);
    target.handler = std::move(handler);
}

OpenedDialog HeadlessDialogLayer::snapshot(const Record& dialog) const
{
    OpenedDialog opened;
    opened.template_id = dialog.template_id;
    for (const auto& [id, state] : dialog.controls) {
        if (state.layout->kind == ControlKind::edit) opened.texts[id] = state.text;
        if (state.layout->kind == ControlKind::radio_button && state.selected) opened.selected_radios.push_back(id);
    }
    return opened;
}

int HeadlessDialogLayer::run_modal(DialogHandle dialog)
{
    const auto found = records_.find(dialog);
    // Returns -1 for an unknown record or one already running, so a dialog cannot be run inside
    // itself.
    if (found == records_.end() || found->second.layout == nullptr || found->second.running) return dialog_not_shown;
    Record& shown = found->second;
    shown.running = true;
    // Reset so that an ended record can be run again.
    shown.ended = false;
    // Kept by index because nested dialogs append their own snapshots during the loop, so back()
    // would no longer be this one.
    const std::size_t index = opened_.size();
    opened_.push_back(snapshot(shown));

    while (!shown.ended) {
        // When the script runs out, the user closes the box. If the Cancel handler did not end the
        // dialog, it is ended with Cancel so the loop cannot spin.
        if (steps_.empty()) {
            click_close_box(dialog);
            if (!shown.ended) exit_dialog(dialog, standard_cancel_id);
            break;
        }
        // Popped before it is performed, so a dialog opened by this step starts from the next
        // step.
        const ScriptStep step = std::move(steps_.front());
        steps_.pop_front();
        perform(dialog, step);
    }
    shown.running = false;
    opened_[index].exit_value = shown.exit_value;
    return shown.exit_value;
}

void HeadlessDialogLayer::perform(DialogHandle dialog, const ScriptStep& step)
{
    switch (step.kind) {
    case ScriptStep::Kind::type_text: control(dialog, step.control_id, ControlKind::edit).text = step.text; break;
    case ScriptStep::Kind::select_radio:
        // The kind is checked before clicking so a wrong id faults with a script message; click
        // itself checks no kind.
        control(dialog, step.control_id, ControlKind::radio_button);
        select_radio(dialog, step.control_id); // radio buttons select themselves when clicked
        click(dialog, step.control_id);
        break;
    case ScriptStep::Kind::press_button:
        control(dialog, step.control_id, ControlKind::push_button);
        click(dialog, step.control_id);
        break;
    case ScriptStep::Kind::press_default: click(dialog, default_button(dialog)); break;
    case ScriptStep::Kind::close_box: click_close_box(dialog); break;
    }
}

int HeadlessDialogLayer::default_button(DialogHandle dialog)
{
    const Record& running = record(dialog);
    const auto found = std::ranges::find_if(running.layout->controls, &ControlTemplate::is_default);
    if (found == running.layout->controls.end())
        script_fault("template " + std::to_string(running.template_id) + " has no default button");
    return found->id;
}

void HeadlessDialogLayer::click(DialogHandle dialog, int control_id)
{
    Control& clicked = record(dialog).controls.at(control_id);
    if (clicked.handler) {
        // The copy keeps the running function object alive if the handler reassigns this control's
        // handler.
        const DialogHandler handler = clicked.handler; // the handler may replace itself
        handler(dialog, control_id, DialogEvent::clicked);
    } else if (clicked.layout->kind == ControlKind::push_button) {
        exit_dialog(dialog, control_id);
    }
}

void HeadlessDialogLayer::click_close_box(DialogHandle dialog)
{
    // If the template has control 2, the close box clicks it, which runs its handler or ends the
    // dialog with 2; otherwise the dialog ends with 2 directly.
    if (record(dialog).controls.contains(standard_cancel_id))
        click(dialog, standard_cancel_id);
    else
        exit_dialog(dialog, standard_cancel_id);
}

void HeadlessDialogLayer::get_control_text(DialogHandle dialog, int control_id, std::span<char> buffer)
{
    const std::string& text = control(dialog, control_id, ControlKind::edit, ControlKind::static_text).text;
    // Blank-padded and cut to the buffer: "abc" into five chars gives "abc  ", and a longer text
    // loses its tail.
    std::ranges::fill(buffer, ' ');
    std::copy_n(text.begin(), std::min(text.size(), buffer.size()), buffer.begin());
    // Remembered so the next message box is logged with the field that was read just before it.
    last_read_control_ = control_id;
    last_read_template_ = record(dialog).template_id;
}

void HeadlessDialogLayer::exit_dialog(DialogHandle dialog, int exit_value)
{
    Record& ended = record(dialog);
    // Only marks the record; run_modal's loop sees the mark once the current step returns.
    ended.ended = true;
    ended.exit_value = exit_value;
}

void HeadlessDialogLayer::release_dialog(DialogHandle dialog) { records_.erase(dialog); }

MessageAnswer HeadlessDialogLayer::show_message_box(DialogHandle owner, std::string_view text, std::string_view caption,
                                                    MessageIcon icon, MessageButtons buttons)
{
    // With no answer queued, the default is OK for an OK box and Cancel for a retry/cancel box.
    MessageAnswer answer = buttons == MessageButtons::ok ? MessageAnswer::ok : MessageAnswer::cancel;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    // The answer must be a button the box has: only OK on an OK box, and Retry or Cancel on the
    // other kind.
    const bool offered = buttons == MessageButtons::ok ? answer == MessageAnswer::ok : answer != MessageAnswer::ok;
    if (!offered) script_fault("message box \"" + std::string(text) + "\" has no such button");
    const int owner_template = owner == no_dialog ? 0 : record(owner).template_id;
    boxes_.push_back({owner_template, std::string(text), std::string(caption), icon, buttons, last_read_control_,
                      last_read_template_, answer, std::exchange(next_reason_, {})});
    return answer;
}

void HeadlessDialogLayer::explain_next_message(std::string_view reason) { next_reason_ = reason; }

} // namespace trialsim
