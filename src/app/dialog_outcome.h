#pragma once
// Tells whether the user confirmed an input dialog or left it: the command
// loop passes the edit operations a layer that forwards everything to the
// real one and notes how the outermost dialog ended.

#include "platform/dialog_layer.h"

namespace trialsim {

class DialogOutcomeWatch final : public DialogLayer {
public:
    explicit DialogOutcomeWatch(DialogLayer& layer) : layer_(layer) {}

    /// The exit value of the first dialog run through this watch that ended
    /// (the category's own; the dialogs it opens end before it), or
    /// `dialog_not_shown` while none has. Cancel and the close box end it with
    /// `standard_cancel_id`.
    int outer_exit() const { return outer_exit_; }

    DialogHandle create_dialog(const DialogTemplate& layout) override { return layer_.create_dialog(layout); }
    void set_control_text(DialogHandle dialog, int control_id, std::string_view text) override
    {
        layer_.set_control_text(dialog, control_id, text);
    }
    void select_radio(DialogHandle dialog, int control_id) override { layer_.select_radio(dialog, control_id); }
    void attach_handler(DialogHandle dialog, int control_id, DialogHandler handler) override;
    int run_modal(DialogHandle dialog) override;
    void get_control_text(DialogHandle dialog, int control_id, std::span<char> buffer) override
    {
        layer_.get_control_text(dialog, control_id, buffer);
    }
    void exit_dialog(DialogHandle dialog, int exit_value) override { layer_.exit_dialog(dialog, exit_value); }
    void release_dialog(DialogHandle dialog) override { layer_.release_dialog(dialog); }
    MessageAnswer show_message_box(DialogHandle owner, std::string_view text, std::string_view caption,
                                   MessageIcon icon, MessageButtons buttons) override
    {
        return layer_.show_message_box(owner, text, caption, icon, buttons);
    }
    void explain_next_message(std::string_view reason) override { layer_.explain_next_message(reason); }

private:
    DialogLayer& layer_;
    int depth_ = 0;
    int outer_exit_ = dialog_not_shown;
};

} // namespace trialsim
