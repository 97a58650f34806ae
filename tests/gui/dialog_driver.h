#pragma once
// Drives the Qt dialogs as a user would, for tests on the offscreen platform.
// A UserScript lists what the user does and what the screen must show, step
// by step; each step waits until its dialog (by template number) or a message
// box is the active modal window, then acts on it on the GUI thread. Clicks
// and keys are queued rather than sent, so a click whose handler opens a
// nested modal run returns to the event loop and the script goes on inside
// that run.
//
// run_from_program_thread calls the edit operation on a second thread, as
// the command loop does, while this (the GUI) thread plays the script;
// run_on_gui_thread calls it on the GUI thread itself. Either returns once
// the operation has returned. A step whose dialog never shows up, a failed
// check, a dialog left open or steps left over are test failures; the driver
// then closes whatever is open so that the operation returns.

#include <QApplication>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialog_layer.h"

namespace trialsim::gui_testing {

/// The process's QApplication, made on first use (on the test's main thread).
QApplication& application();

/// A message box as it must appear.
struct ExpectedBox {
    std::string text; // the box's first line
    std::string caption;
    MessageIcon icon = MessageIcon::stop;
    MessageButtons buttons = MessageButtons::retry_cancel;
    std::string detail{}; // what follows the first line, checked when not empty: the refused field and why
};

ExpectedBox illegal_entries();
ExpectedBox incomplete_entries();

struct UserStep {
    enum class Kind {
        type,
        click,
        enter,
        escape,
        close_box,
        expect_text,
        expect_checked,
        expect_owner,
        expect_focus,
        answer
    };
    Kind kind = Kind::close_box;
    int template_id = 0; // the dialog it acts on; 0: a message box
    int control_id = 0;
    std::string text;       // type: the field's new text; expect_text: the text shown
    int owner_template = 0; // expect_owner: the owning dialog's template, 0 for none
    ExpectedBox box;
    MessageAnswer answer = MessageAnswer::ok;

    std::string describe() const;
};

class UserScript {
public:
    /// The following steps act on the dialog of `template_id`.
    UserScript& in(int template_id);
    /// Replaces the edit's whole text, as typing over a selection does.
    UserScript& type(int control_id, std::string text);
    UserScript& click(int control_id);
    /// The Return key in the focused field: presses the default button.
    UserScript& enter();
    UserScript& escape();
    UserScript& close_box();
    /// The edit shows exactly `text`.
    UserScript& expect_text(int control_id, std::string text);
    /// The radio button is selected, and no other one of its group is.
    UserScript& expect_checked(int radio_id);
    /// The edit has the dialog's focus and its whole text is selected.
    UserScript& expect_focus(int control_id);
    /// The dialog is owned by the dialog of `owner_template` (0: by no dialog).
    UserScript& expect_owner(int owner_template);
    /// A message box as `box` describes is the active modal window, owned by
    /// the current dialog; presses `answer`.
    UserScript& answer(ExpectedBox box, MessageAnswer answer);

    const std::vector<UserStep>& steps() const { return steps_; }

private:
    UserScript& add(UserStep::Kind kind, int control_id = 0, std::string text = {});

    std::vector<UserStep> steps_;
    int template_id_ = 0;
};

/// Calls `operation` on a second thread and plays `script` here.
void run_from_program_thread(const std::function<void()>& operation, const UserScript& script);

/// Calls `operation` here, with `script` played from within its modal runs.
void run_on_gui_thread(const std::function<void()>& operation, const UserScript& script);

} // namespace trialsim::gui_testing
