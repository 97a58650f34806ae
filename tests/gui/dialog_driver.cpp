/*
 * Plays a UserScript against the Qt modal windows from a timer. On each tick, ScriptPlayer looks
 * at QApplication::activeModalWidget and waits until the next step's window matches. It then
 * checks that window at once or queues the user's action through the event loop. Windows and
 * controls are matched to steps through the template and control id properties the Qt dialog layer
 * sets. After a failure the player unwinds, closing each modal window it finds. UserScript records
 * the template of the latest in() into each step, and both run functions create the player before
 * starting the operation and call finish after it returns.
 */
#include "dialog_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <thread>

#include "dialogs/entry_messages.h"
#include "platform/qt/qt_template_dialog.h"

namespace trialsim::gui_testing {
namespace {

// Timer period. Waits are counted in ticks, not measured time: 2000 ticks at 5 ms is nominally ten
// seconds, and 400 ticks is two.
constexpr int tick_ms = 5;
/// How long a step waits for its dialog, and how long a dialog may stay open
/// after the last step, before the test fails: far beyond any real delay.
constexpr int ticks_to_wait = 2000;
constexpr int ticks_left_open = 400;

// Gives 0 for a null widget or one without the property, so a message box, a frame without the
// property, or no owner at all all read as 0.
int template_of(const QWidget* widget)
{
    if (widget == nullptr) return 0;
    const QVariant id = widget->property(qt::template_id_property);
    return id.isValid() ? id.toInt() : 0;
}

// Takes the first descendant of type Widget whose control id matches. A widget without the
// property holds an invalid QVariant, which never equals an int.
template <typename Widget> Widget* control(QWidget& dialog, int control_id)
{
    for (Widget* found : dialog.findChildren<Widget*>())
        if (found->property(qt::control_id_property) == QVariant(control_id)) return found;
    return nullptr;
}

// MessageIcon::none falls out of the switch to NoIcon.
QMessageBox::Icon qt_icon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::information: return QMessageBox::Information;
    case MessageIcon::stop: return QMessageBox::Critical;
    case MessageIcon::none: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qt_button(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::retry: return QMessageBox::Retry;
    case MessageAnswer::cancel: return QMessageBox::Cancel;
    case MessageAnswer::ok: break;
    }
    return QMessageBox::Ok;
}

/// Plays a script from a timer on the GUI thread, one step per tick.
class ScriptPlayer {
public:
    // Keeps a reference to the script's steps, so the script must outlive the player. The timer
    // starts here, but it ticks only when this thread runs an event loop.
    explicit ScriptPlayer(const UserScript& script) : steps_(script.steps())
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(tick_ms);
    }

    /// The operation has returned: every step must have been played.
    void finish()
    {
        // Stopped first so that no tick runs after the verdict.
        timer_.stop();
        if (next_ < steps_.size())
            ADD_FAILURE() << "the dialogs ended before step " << next_ + 1 << ": " << steps_[next_].describe();
    }

private:
    void tick();
    bool ready_for(const UserStep& step, QWidget* top) const;
    void perform(const UserStep& step, QWidget& top);
    void check_box(const UserStep& step, QMessageBox& box);
    void queue(QWidget& target, std::function<void(QWidget&)> action);
    void fail(const std::string& why);

    // next_ is the index of the step to play, and waited_ counts ticks spent waiting, reset each
    // time a step is played.
    const std::vector<UserStep>& steps_;
    std::size_t next_ = 0;
    int waited_ = 0;
    // Set by fail and never cleared, so the player goes on closing windows until it is destroyed.
    bool unwinding_ = false;
    // True from queuing an action until it runs; ticks are skipped meanwhile.
    bool action_pending_ = false;
    // Queued actions hold a weak_ptr to this; once the player is destroyed it expires, and a late
    // action does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    QTimer timer_;
};

void ScriptPlayer::tick()
{
    // A queued click or key has not run yet, so the modal stack is about to change; judging it now
    // would match the next step against a stale window.
    if (action_pending_) return;
    QWidget* top = QApplication::activeModalWidget();
    if (unwinding_) {
        // Closes one window per tick, each close queued, until none is modal and the operation can
        // return.
        if (top != nullptr) queue(*top, [](QWidget& window) { window.close(); });
        return;
    }
    if (next_ == steps_.size()) {
        // waited_ was reset when the last step was played, and it counts only ticks with a modal
        // window still open.
        if (top != nullptr && ++waited_ > ticks_left_open) fail("a dialog is still open after the last step");
        return;
    }
    const UserStep& step = steps_[next_];
    if (!ready_for(step, top)) {
        // Counts consecutive ticks on which the step's window is missing; after 2000 the player
        // fails and unwinds.
        if (++waited_ > ticks_to_wait)
            fail("step " + std::to_string(next_ + 1) + " never found its window: " + step.describe());
        return;
    }
    waited_ = 0;
    // Advanced before perform, so a step counts as played even when its checks fail; only fail
    // unwinds, EXPECT failures do not.
    ++next_;
    perform(step, *top);
}

bool ScriptPlayer::ready_for(const UserStep& step, QWidget* top) const
{
    if (top == nullptr || !top->isVisible()) return false;
    // An answer step takes any message box, whatever its owner; the owner is checked in check_box.
    if (step.kind == UserStep::Kind::answer) return qobject_cast<QMessageBox*>(top) != nullptr;
    if (template_of(top) != step.template_id) return false;
    // The dialog is on top again as soon as the message box hides, a moment
    // before the layer hands the focus back after Retry: a slow build (a
    // sanitizer's) lands in between. Wait for the focus, for half the time a
    // window is awaited, then check and say what is wrong.
    if (step.kind == UserStep::Kind::expect_focus && waited_ < ticks_to_wait / 2) {
        const auto* edit = control<QLineEdit>(*top, step.control_id);
        // A missing edit counts as ready, so that perform reports it. After 1000 ticks the step
        // proceeds anyway and its EXPECTs report the focus.
        if (edit != nullptr && top->focusWidget() != edit) return false;
    }
    return true;
}

void ScriptPlayer::fail(const std::string& why)
{
    // The next tick starts closing the open windows.
    ADD_FAILURE() << why;
    unwinding_ = true;
}

void ScriptPlayer::queue(QWidget& target, std::function<void(QWidget&)> action)
{
    action_pending_ = true;
    const std::weak_ptr<int> alive = alive_;
    // The queued call is posted to the GUI thread's event queue and runs after the current tick
    // returns.
    QMetaObject::invokeMethod(
        QApplication::instance(),
        [this, alive, target = QPointer<QWidget>(&target), action = std::move(action)] {
            if (alive.expired()) return;
            // Cleared before the action runs, because a click may open a nested modal run that
            // returns only later; ticks inside that run must go on playing the script. QPointer
            // skips the action if the target was deleted in the meantime.
            action_pending_ = false;
            if (target) action(*target); // may run a nested modal loop, in which the script goes on
        },
        Qt::QueuedConnection);
}

void ScriptPlayer::perform(const UserStep& step, QWidget& top)
{
    using Kind = UserStep::Kind;
    const auto missing = [&] { ADD_FAILURE() << "no such control: " << step.describe(); };
    const auto key = [this, &top](Qt::Key pressed) {
        // The key goes to the focused control, or to the dialog itself if nothing has focus. Only
        // a KeyPress is sent, no release.
        QWidget* focus = top.focusWidget() != nullptr ? top.focusWidget() : &top;
        queue(*focus, [pressed](QWidget& target) {
            QKeyEvent press(QEvent::KeyPress, pressed, Qt::NoModifier);
            QApplication::sendEvent(&target, &press);
        });
    };
    switch (step.kind) {
    case Kind::type:
        if (auto* edit = control<QLineEdit>(top, step.control_id)) {
            edit->setFocus();
            // Selecting all first makes insert replace the whole text instead of adding to it.
            edit->selectAll();
            edit->insert(QString::fromStdString(step.text));
        } else {
            missing();
        }
        break;
    case Kind::click:
        if (auto* button = control<QAbstractButton>(top, step.control_id))
            queue(*button, [](QWidget& target) { static_cast<QAbstractButton&>(target).click(); });
        else
            missing();
        break;
    case Kind::enter: key(Qt::Key_Return); break;
    case Kind::escape: key(Qt::Key_Escape); break;
    // close() sends a close event, as the title bar's close box does.
    case Kind::close_box: queue(top, [](QWidget& window) { window.close(); }); break;
    case Kind::expect_text:
        if (auto* edit = control<QLineEdit>(top, step.control_id))
            EXPECT_EQ(edit->text().toStdString(), step.text) << step.describe();
        else
            missing();
        break;
    case Kind::expect_checked:
        if (auto* radio = control<QAbstractButton>(top, step.control_id)) {
            EXPECT_TRUE(radio->isChecked()) << step.describe();
            // Other buttons are checked only when the radio belongs to a QButtonGroup; otherwise
            // only its own state is tested.
            if (radio->group() != nullptr) {
                for (const QAbstractButton* other : radio->group()->buttons()) {
                    EXPECT_TRUE(other == radio || !other->isChecked())
                        << step.describe() << ", but " << other->text().toStdString() << " is too";
                }
            }
        } else {
            missing();
        }
        break;
    // A dialog with no parent reads 0, which is what expect_owner(0) asks for.
    case Kind::expect_owner: EXPECT_EQ(template_of(top.parentWidget()), step.owner_template) << step.describe(); break;
    case Kind::expect_focus:
        if (auto* edit = control<QLineEdit>(top, step.control_id)) {
            EXPECT_EQ(top.focusWidget(), edit) << step.describe();
            EXPECT_EQ(edit->selectedText(), edit->text()) << step.describe();
            // Rules out empty text, for which an empty selection would also equal the text.
            EXPECT_FALSE(edit->text().isEmpty()) << step.describe();
        } else {
            missing();
        }
        break;
    // ready_for has already checked with qobject_cast that top is a QMessageBox.
    case Kind::answer: check_box(step, static_cast<QMessageBox&>(top)); break;
    }
}

void ScriptPlayer::check_box(const UserStep& step, QMessageBox& box)
{
    const ExpectedBox& expected = step.box;
    const std::string text = box.text().toStdString();
    // For "A\nB\nC", the first line "A" is compared with text and "B\nC" with detail. Without a
    // newline, substr(0, npos) is the whole text and the detail reads empty.
    const std::size_t line_end = text.find('\n');
    EXPECT_EQ(text.substr(0, line_end), expected.text) << step.describe();
    if (!expected.detail.empty()) {
        EXPECT_EQ(line_end == std::string::npos ? "" : text.substr(line_end + 1), expected.detail) << step.describe();
    }
    EXPECT_EQ(box.windowTitle().toStdString(), expected.caption) << step.describe();
    EXPECT_EQ(box.icon(), qt_icon(expected.icon)) << step.describe();
    // Any value other than retry_cancel expects a single Ok button.
    const QMessageBox::StandardButtons offered = expected.buttons == MessageButtons::retry_cancel
                                                     ? QMessageBox::Retry | QMessageBox::Cancel
                                                     : QMessageBox::StandardButtons(QMessageBox::Ok);
    EXPECT_EQ(box.standardButtons(), offered) << step.describe();
    // For an answer step, template_id is the template of the latest in() call, the dialog that
    // must own the box.
    EXPECT_EQ(template_of(box.parentWidget()), step.template_id) << "owner of " << step.describe();
    QAbstractButton* button = box.button(qt_button(step.answer));
    if (button == nullptr) {
        // The box would otherwise stay open, so the player unwinds and closes it.
        fail("the box has no such button: " + step.describe());
        return;
    }
    queue(*button, [](QWidget& target) { static_cast<QAbstractButton&>(target).click(); });
}

} // namespace

namespace {

/// Owns the QApplication and ends it when the tests are over, before the
/// exit handlers tear down Qt's own globals (ending it from an exit handler
/// crashes).
class ApplicationEnvironment final : public ::testing::Environment {
public:
    // Created on first use. argc_ and argv_ are members because QApplication keeps references to
    // them, so they must outlive it.
    QApplication& application()
    {
        if (!instance_) {
            instance_ = std::make_unique<QApplication>(argc_, argv_);
            // Keeps closing the last dialog from making the application quit between tests.
            QApplication::setQuitOnLastWindowClosed(false);
        }
        return *instance_;
    }

    // Google Test calls this after all tests have run, before exit handlers run.
    void TearDown() override { instance_.reset(); }

private:
    int argc_ = 1;
    // Eighteen characters plus the terminating null.
    char name_[19] = "trialsim_gui_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> instance_;
};

// Registered during static initialization; Google Test takes ownership of the environment.
ApplicationEnvironment* const environment =
    static_cast<ApplicationEnvironment*>(::testing::AddGlobalTestEnvironment(new ApplicationEnvironment));

} // namespace

QApplication& application() { return environment->application(); }

ExpectedBox illegal_entries()
{
    // The detail is left empty, so only the first line of the box is compared.
    return {std::string(illegal_entries_text), std::string(illegal_entries_caption), MessageIcon::stop,
            MessageButtons::retry_cancel};
}

ExpectedBox incomplete_entries()
{
    return {std::string(incomplete_entries_text), std::string(incomplete_entries_caption), MessageIcon::stop,
            MessageButtons::retry_cancel};
}

std::string UserStep::describe() const
{
    // Indexed by the enum's value, so the order must match UserStep::Kind.
    static constexpr const char* names[] = {
        "type",           "click",          "enter",        "escape",          "close box",
        "expect text of", "expect checked", "expect owner", "expect focus in", "answer"};
    std::string described = std::string(names[static_cast<int>(kind)]) + " in template " + std::to_string(template_id);
    // Reads, for example, "type in template 5, control 7, \"-42\""; a control id of 0 is left out.
    if (control_id != 0) described += ", control " + std::to_string(control_id);
    if (kind == Kind::type || kind == Kind::expect_text) described += ", \"" + text + '"';
    if (kind == Kind::answer) described += ", box \"" + box.text + '"';
    return described;
}

UserScript& UserScript::add(UserStep::Kind kind, int control_id, std::string text)
{
    UserStep step;
    step.kind = kind;
    // The template set by the latest in(), or 0 before any in() call.
    step.template_id = template_id_;
    step.control_id = control_id;
    step.text = std::move(text);
    steps_.push_back(std::move(step));
    return *this;
}

UserScript& UserScript::in(int template_id)
{
    template_id_ = template_id;
    return *this;
}

UserScript& UserScript::type(int control_id, std::string text)
{
    return add(UserStep::Kind::type, control_id, std::move(text));
}

UserScript& UserScript::click(int control_id) { return add(UserStep::Kind::click, control_id); }

UserScript& UserScript::enter() { return add(UserStep::Kind::enter); }

UserScript& UserScript::escape() { return add(UserStep::Kind::escape); }

UserScript& UserScript::close_box() { return add(UserStep::Kind::close_box); }

UserScript& UserScript::expect_text(int control_id, std::string text)
{
    return add(UserStep::Kind::expect_text, control_id, std::move(text));
}

UserScript& UserScript::expect_checked(int radio_id) { return add(UserStep::Kind::expect_checked, radio_id); }

UserScript& UserScript::expect_focus(int control_id) { return add(UserStep::Kind::expect_focus, control_id); }

UserScript& UserScript::expect_owner(int owner_template)
{
    add(UserStep::Kind::expect_owner);
    // Set after add, which has no parameter for the owner.
    steps_.back().owner_template = owner_template;
    return *this;
}

UserScript& UserScript::answer(ExpectedBox box, MessageAnswer answer)
{
    add(UserStep::Kind::answer);
    steps_.back().box = std::move(box);
    steps_.back().answer = answer;
    return *this;
}

void run_from_program_thread(const std::function<void()>& operation, const UserScript& script)
{
    // The QApplication must exist before the player's QTimer and the event loop are made.
    application();
    ScriptPlayer player(script);
    QEventLoop loop;
    std::thread program([&] {
        operation();
        // Posted queued, so quit runs on the GUI thread once the loop processes it.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Ticks run here while the operation waits on the other thread.
    loop.exec();
    // Joined before finish, so the operation has fully returned when leftover steps are judged.
    program.join();
    player.finish();
}

void run_on_gui_thread(const std::function<void()>& operation, const UserScript& script)
{
    application();
    ScriptPlayer player(script);
    // No loop of its own: ticks run only inside the modal runs the operation starts, and finish
    // follows once it returns.
    operation();
    player.finish();
}

} // namespace trialsim::gui_testing
