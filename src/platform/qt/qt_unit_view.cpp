#include "platform/qt/qt_unit_view.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/qt_unit_canvas.h"

namespace trialsim::qt {
namespace {

int key_code(const QKeyEvent& event)
{
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return key_enter;
    return key_other;
}

// Buttons and modifier keys held, in the bits of the system the key state
// comes from: 1 left, 2 right, 4 shift, 8 control.
int key_state(const QMouseEvent& event)
{
    int state = 0;
    if (event.buttons() & Qt::LeftButton) state |= 1;
    if (event.buttons() & Qt::RightButton) state |= 2;
    if (event.modifiers() & Qt::ShiftModifier) state |= 4;
    if (event.modifiers() & Qt::ControlModifier) state |= 8;
    return state;
}

} // namespace

UnitView::UnitView(int unit, UnitCanvas& canvas, QWidget* parent) : QWidget(parent), unit_(unit), canvas_(canvas)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(canvas_.size());
}

void UnitView::set_mouse_handler(MouseEventSet events, MouseHandler handler)
{
    mouse_events_ = events;
    mouse_handler_ = std::move(handler);
}

void UnitView::set_key_filter(KeyFilter filter)
{
    key_filter_ = std::move(filter);
}

void UnitView::request_repaint()
{
    if (repaint_pending_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            repaint_pending_ = false;
            follow_canvas_size();
            update();
        },
        Qt::QueuedConnection);
}

QSize UnitView::sizeHint() const
{
    return canvas_.size();
}

void UnitView::follow_canvas_size()
{
    if (size() != canvas_.size()) resize(canvas_.size());
}

void UnitView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    canvas_.paint(painter, event->rect());
}

void UnitView::deliver(MouseEvent event, QPoint position, int state)
{
    if (!mouse_handler_ || (mouse_events_ & mouse_event_bit(event)) == 0) return;
    mouse_handler_(unit_, event, state, position.x(), position.y());
}

void UnitView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) deliver(MouseEvent::left_down, event->position().toPoint(), key_state(*event));
    if (event->button() == Qt::RightButton) deliver(MouseEvent::right_down, event->position().toPoint(), key_state(*event));
    QWidget::mousePressEvent(event);
}

void UnitView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) deliver(MouseEvent::left_up, event->position().toPoint(), key_state(*event));
    QWidget::mouseReleaseEvent(event);
}

// The second press of a left double-click is a press like the first; a right
// double-click is its own event.
void UnitView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) deliver(MouseEvent::left_down, event->position().toPoint(), key_state(*event));
    if (event->button() == Qt::RightButton)
        deliver(MouseEvent::right_double_click, event->position().toPoint(), key_state(*event));
}

bool UnitView::filter_key(QKeyEvent* event, KeyAction action)
{
    if (!key_filter_) return false;
    const KeyFilterResult result = key_filter_({action, key_code(*event), event->isAutoRepeat()});
    if (result.kind == KeyFilterResult::Kind::pass) return false;
    if (result.kind == KeyFilterResult::Kind::mouse) deliver(result.event, {result.x, result.y}, 0);
    return true;
}

void UnitView::keyPressEvent(QKeyEvent* event)
{
    bool taken = filter_key(event, KeyAction::down);
    if (!event->text().isEmpty() && key_filter_) {
        const int character = event->text().at(0).unicode();
        taken = key_filter_({KeyAction::character, character, event->isAutoRepeat()}).kind != KeyFilterResult::Kind::pass ||
                taken;
    }
    if (taken) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UnitView::keyReleaseEvent(QKeyEvent* event)
{
    if (filter_key(event, KeyAction::up)) {
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

} // namespace trialsim::qt
