#pragma once
// Playing the user of the desktop program from the GUI thread: clicks on the
// title window's buttons, menu commands, and OK in every template dialog that
// comes up. Used by the end-to-end test and by the screenshot tool, on the
// offscreen platform or under a virtual X server.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class QWidget;

namespace trialsim {

struct ControlState;

namespace qt {
class QtWindowLayer;
}

/// Processes events until `condition` holds; false after `timeout_ms`.
bool wait_until(const std::function<bool()>& condition, int timeout_ms = 60000);

/// A left click (press, then release) at the centre of title button `command`.
void click_title_button(qt::QtWindowLayer& windows, int command);

/// Clicks button `command` and processes events until the command loop has
/// finished it; false when it does not finish in time.
bool run_title_command(qt::QtWindowLayer& windows, ControlState& control, int command);

/// Triggers the frame's menu item with text `item` (as the menu shows it,
/// mnemonic '&' included); false when there is none.
bool trigger_menu_item(qt::QtWindowLayer& windows, const QString& item);

/// While it lives, presses the default button of every template dialog that
/// becomes the active modal window (OK of an input or help dialog, Next of
/// the boundary method dialog), and remembers the templates it pressed in.
/// The press is queued, so a dialog it opens runs its own modal loop from the
/// event loop, where this goes on pressing. Each dialog is pressed in once: a
/// dialog whose button opened a sub-dialog becomes the modal window again for
/// a moment after the sub-dialog ends, until its own handler ends it.
class DefaultButtonPresser : public QObject {
public:
    DefaultButtonPresser();
    const std::vector<int>& pressed_in() const { return pressed_in_; }
    /// Other modal windows (message boxes) it has met, by title.
    const std::vector<QString>& other_windows() const { return other_windows_; }

private:
    void tick();

    QTimer timer_;
    bool press_pending_ = false;
    std::vector<QPointer<QWidget>> pressed_; // dialogs pressed in that still exist
    std::vector<int> pressed_in_;
    std::vector<QString> other_windows_;
};

} // namespace trialsim
