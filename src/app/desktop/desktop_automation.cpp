/*
 * Drives the desktop program from the GUI thread as a user would. It sends synthetic mouse clicks
 * to title buttons, triggers menu actions by text, and polls with `wait_until`.
 * `run_title_command` counts completed commands to know when the loop has finished one.
 * `DefaultButtonPresser` polls on a timer for the active modal window and queues a click on the
 * default button of each template dialog once. It records the template ids it pressed and the
 * titles of other modal windows.
 */
#include "app/desktop/desktop_automation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <thread>

#include "app/control_state.h"
#include "app/desktop_units.h"
#include "app/title_buttons.h"
#include "platform/qt/qt_frame_window.h"
#include "platform/qt/qt_template_dialog.h"
#include "platform/qt/qt_unit_view.h"
#include "platform/qt/qt_window_layer.h"

namespace trialsim {
namespace {

void send_mouse(QWidget& target, QEvent::Type type, QPoint at)
{
    // A press reports the left button as held; a release reports no buttons held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, target.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

QPushButton* default_button(QWidget& dialog)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isDefault()) return button;
    return nullptr;
}

} // namespace

bool wait_until(const std::function<bool()>& condition, int timeout_ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout_ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // Events are processed for up to 10 ms, then the thread sleeps 1 ms before the condition
        // is tested again.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void click_title_button(qt::QtWindowLayer& windows, int command)
{
    qt::UnitView* view = windows.view(title_unit);
    if (!view) return;
    const ButtonRect& face = title_button(command).face;
    // Integer centre of the face: a face at x 10 with width 81 gives x 50.
    const QPoint centre(face.x + face.width / 2, face.y + face.height / 2);
    send_mouse(*view, QEvent::MouseButtonPress, centre);
    send_mouse(*view, QEvent::MouseButtonRelease, centre);
}

bool run_title_command(qt::QtWindowLayer& windows, ControlState& control, int command)
{
    // The count is read before the click, so only a command finished after it satisfies the wait.
    const int done = control.commands_done;
    click_title_button(windows, command);
    return wait_until([&] { return control.commands_done > done; });
}

bool trigger_menu_item(qt::QtWindowLayer& windows, const QString& item)
{
    // Only items one level below the menu bar are searched; the first item whose text matches
    // exactly is triggered.
    for (QAction* menu : windows.frame().menuBar()->actions()) {
        if (!menu->menu()) continue;
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() != item) continue;
            action->trigger();
            return true;
        }
    }
    return false;
}

DefaultButtonPresser::DefaultButtonPresser()
{
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    // `tick` is polled every 5 ms while the presser lives.
    timer_.start(5);
}

void DefaultButtonPresser::tick()
{
    // No new press is queued until the pending one has run.
    if (press_pending_) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    // Dialogs that have since been destroyed are dropped before the pressed-once check.
    std::erase_if(pressed_, [](const QPointer<QWidget>& dialog) { return dialog.isNull(); });
    if (std::ranges::any_of(pressed_, [modal](const QPointer<QWidget>& dialog) { return dialog == modal; })) return;
    const QVariant template_id = modal->property(qt::template_id_property);
    QPushButton* button = default_button(*modal);
    // A modal window without a template id or without a default button is not pressed. Its title
    // is recorded unless it repeats the last recorded title.
    if (!template_id.isValid() || !button) {
        if (other_windows_.empty() || other_windows_.back() != modal->windowTitle())
            other_windows_.push_back(modal->windowTitle());
        return;
    }
    pressed_in_.push_back(template_id.toInt());
    pressed_.emplace_back(modal);
    press_pending_ = true;
    // Queued, so the click runs from the event loop after `tick` returns. The flag is cleared
    // before `click` because the click may enter a nested modal loop in which `tick` must keep
    // working.
    QMetaObject::invokeMethod(
        this,
        [this, target = QPointer<QPushButton>(button)] {
            press_pending_ = false;
            if (target) target->click(); // may run a nested modal loop; the timer goes on in it
        },
        Qt::QueuedConnection);
}

} // namespace trialsim
