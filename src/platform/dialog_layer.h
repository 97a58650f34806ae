#pragma once
// The dialog layer as the program sees it: modal dialogs built from the
// templates it is handed (platform/dialog_templates.h), a value per control,
// routines attached to controls, and system message boxes.
//
// Threads: run_modal blocks its caller until the dialog ends, and every routine
// attached to the dialog is called from inside that run, on the thread the
// layer runs dialogs on (the caller's own thread headless; the GUI thread on
// Qt, while the calling program thread waits). Either way no two threads touch
// the design at once. A routine may open another dialog from within; that
// dialog is owned by the running one.

#include <functional>
#include <span>
#include <string_view>

#include "platform/dialog_templates.h"

namespace trialsim {

/// A dialog record made by DialogLayer::create_dialog. `no_dialog` names no
/// record; as a message box owner it stands for the frame window.
using DialogHandle = int;
inline constexpr DialogHandle no_dialog = 0;

/// Exit value of run_modal when the dialog cannot be shown.
inline constexpr int dialog_not_shown = -1;

/// The standard ids: OK of the help dialogs, and Cancel (also the close box).
inline constexpr int standard_ok_id = 1;
inline constexpr int standard_cancel_id = 2;

enum class DialogEvent { clicked };

/// A routine attached to a control: called with the dialog, the control and
/// the kind of event.
using DialogHandler = std::function<void(DialogHandle dialog, int control_id, DialogEvent event)>;

enum class MessageIcon { none, information, stop };
enum class MessageButtons { ok, retry_cancel };
enum class MessageAnswer { ok, retry, cancel };

class DialogLayer {
public:
    virtual ~DialogLayer() = default;

    /// A new dialog record laid out from `layout`, every control at its
    /// template value (edits empty, no radio button selected). The template
    /// must outlive the record; the program's own templates live for the
    /// whole run.
    virtual DialogHandle create_dialog(const DialogTemplate& layout) = 0;

    /// Sets the text of an edit or static control in the record.
    virtual void set_control_text(DialogHandle dialog, int control_id, std::string_view text) = 0;

    /// Selects a radio button and clears the other buttons of its group.
    virtual void select_radio(DialogHandle dialog, int control_id) = 0;

    /// Attaches `handler`, called when the user clicks the control. A push
    /// button without a handler ends the dialog with its own id as exit value;
    /// the close box acts as the button with id 2.
    virtual void attach_handler(DialogHandle dialog, int control_id, DialogHandler handler) = 0;

    /// Shows the dialog modally, owned by the running dialog if there is one
    /// (else the frame window), and returns its exit value, or
    /// `dialog_not_shown` (-1) when it cannot be shown.
    virtual int run_modal(DialogHandle dialog) = 0;

    /// Copies the control's text into `buffer`, cut to its length and padded
    /// with blanks. Works while the dialog runs and after it has ended.
    virtual void get_control_text(DialogHandle dialog, int control_id, std::span<char> buffer) = 0;

    /// Ends the running dialog with `exit_value`, after reading every control's
    /// value back into the record. Called from a handler.
    virtual void exit_dialog(DialogHandle dialog, int exit_value) = 0;

    /// Frees the record.
    virtual void release_dialog(DialogHandle dialog) = 0;

    /// A system message box owned by `owner` (a running dialog, or `no_dialog`
    /// for the frame window); returns the button pressed.
    virtual MessageAnswer show_message_box(DialogHandle owner, std::string_view text, std::string_view caption,
                                           MessageIcon icon, MessageButtons buttons) = 0;

    /// Why the next message box refuses what was typed, in a few words ("survival
    /// must not increase"). The box itself keeps its one fixed text; a layer with
    /// a display shows only the box, while a layer that reports to a user without
    /// one (the batch tool's) keeps the reason with the box it records.
    virtual void explain_next_message(std::string_view reason) { static_cast<void>(reason); }
};

} // namespace trialsim
