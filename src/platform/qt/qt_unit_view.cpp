/*
 * The widget that shows a unit's canvas and turns input into the program's events. Repaint
 * requests from any thread are queued once onto the GUI thread, where the view also follows the
 * canvas size. Mouse events go to the mouse handler when enabled, and keys go first to the key
 * filter. Without a mouse handler, dragging, Shift-click and Select All pick rows of records and
 * Copy copies them; a selection lapses when the canvas generation changes.
 */
#include "platform/qt/qt_unit_view.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "platform/qt/qt_font_matching.h"
#include "platform/qt/qt_unit_canvas.h"

namespace trialsim::qt {
namespace {

int key_code(const QKeyEvent& event)
{
    const int key = event.key();
    // Only digits, Return and Enter have their own codes, and the digit keys give the characters
    // '0' to '9'.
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

// The canvas draws its record rows in this same font, so the row height matches.
int record_height() { return QFontMetrics(record_font()).height(); }

QScrollArea* enclosing_scroll_area(QWidget* view)
{
    for (QWidget* parent = view->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(parent)) return scroll;
    return nullptr;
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

void UnitView::set_key_filter(KeyFilter filter) { key_filter_ = std::move(filter); }

void UnitView::request_repaint()
{
    // Requests made before the queued call runs coalesce into one repaint. The flag is cleared
    // before painting, so a change made meanwhile queues another.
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

QSize UnitView::sizeHint() const { return canvas_.size(); }

void UnitView::follow_canvas_size()
{
    // This runs on the GUI thread, where resizing is allowed; the canvas may have grown with new
    // records.
    if (size() != canvas_.size()) resize(canvas_.size());
}

void UnitView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Parts of the exposed area outside the image show the window colour.
    painter.fillRect(event->rect(), palette().window());
    canvas_.paint(painter, event->rect());
    if (!has_selection()) return;
    const int height = record_height();
    const int first = std::min(selection_anchor_, selection_end_);
    const int last = std::max(selection_anchor_, selection_end_);
    QColor highlight = palette().highlight().color();
    highlight.setAlpha(96); // the text stays readable through it
    // For example, rows 2 to 4 at a 15-pixel line shade y 30 to 74 across the full width.
    painter.fillRect(QRect(0, first * height, width(), (last - first + 1) * height), highlight);
}

// ---- Selecting and copying records -------------------------------------------

bool UnitView::selects_records() const { return !mouse_handler_ && !canvas_.records().empty(); }

int UnitView::record_row(QPoint position) const
{
    const int last = static_cast<int>(canvas_.records().size()) - 1;
    // Dividing y by the line height gives the row, kept within the existing records, so a point
    // below the last record picks the last one.
    return std::clamp(position.y() / record_height(), 0, std::max(last, 0));
}

void UnitView::select_rows(int anchor, int end)
{
    selection_anchor_ = anchor;
    selection_end_ = end;
    // The selection is tied to this generation, so after a clear or resize has_selection turns
    // false.
    selection_generation_ = canvas_.generation();
    update();
}

bool UnitView::has_selection() const { return selection_anchor_ >= 0 && selection_generation_ == canvas_.generation(); }

QString UnitView::selected_text() const
{
    if (!has_selection()) return {};
    const std::vector<std::string> records = canvas_.records();
    const int last_record = static_cast<int>(records.size()) - 1;
    const int first = std::min(selection_anchor_, selection_end_);
    // Rows picked within this generation stay valid, since records are only added until the
    // generation changes.
    const int last = std::min(std::max(selection_anchor_, selection_end_), last_record);
    QString text;
    // A record is one blank and its text: the copy leaves the blank out.
    for (int row = first; row <= last; ++row) {
        const std::string& record = records[static_cast<std::size_t>(row)];
        const std::string_view line = std::string_view(record).substr(record.starts_with(' ') ? 1 : 0);
        // Each row ends with a newline, the last one too.
        text += QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())) + '\n';
    }
    return text;
}

bool UnitView::select_or_copy(QKeyEvent* event)
{
    if (!selects_records()) return false;
    if (event->matches(QKeySequence::SelectAll)) {
        select_rows(0, static_cast<int>(canvas_.records().size()) - 1);
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        // Copy is taken even with nothing selected, so it never reaches the base class.
        if (const QString text = selected_text(); !text.isEmpty()) QApplication::clipboard()->setText(text);
        return true;
    }
    return false;
}

bool UnitView::scroll_by_key(QKeyEvent* event)
{
    QScrollArea* scroll = enclosing_scroll_area(this);
    if (!scroll) return false;
    QScrollBar* bar = scroll->verticalScrollBar();
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); return true;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); return true;
    case Qt::Key_Home:
        // Home and End scroll only with Control held; pressed alone they pass on.
        if (!control) return false;
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_End:
        if (!control) return false;
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    default: return false;
    }
}

void UnitView::deliver(MouseEvent event, QPoint position, int state)
{
    // Events missing from the set given with the handler are dropped.
    if (!mouse_handler_ || (mouse_events_ & mouse_event_bit(event)) == 0) return;
    mouse_handler_(unit_, event, state, position.x(), position.y());
}

void UnitView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && selects_records()) {
        const int row = record_row(event->position().toPoint());
        const bool extend = (event->modifiers() & Qt::ShiftModifier) && has_selection();
        // Shift extends from the existing anchor; a plain press starts a new one-row selection.
        select_rows(extend ? selection_anchor_ : row, row);
        selecting_ = true;
    }
    // With a mouse handler set, selects_records is false, so a press is only delivered.
    if (event->button() == Qt::LeftButton)
        deliver(MouseEvent::left_down, event->position().toPoint(), key_state(*event));
    if (event->button() == Qt::RightButton)
        deliver(MouseEvent::right_down, event->position().toPoint(), key_state(*event));
    QWidget::mousePressEvent(event);
}

void UnitView::mouseMoveEvent(QMouseEvent* event)
{
    if (selecting_ && (event->buttons() & Qt::LeftButton) && selects_records())
        select_rows(selection_anchor_, record_row(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void UnitView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) selecting_ = false;
    if (event->button() == Qt::LeftButton) deliver(MouseEvent::left_up, event->position().toPoint(), key_state(*event));
    QWidget::mouseReleaseEvent(event);
}

// The second press of a left double-click is a press like the first; a right
// double-click is its own event.
void UnitView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        deliver(MouseEvent::left_down, event->position().toPoint(), key_state(*event));
    if (event->button() == Qt::RightButton)
        deliver(MouseEvent::right_double_click, event->position().toPoint(), key_state(*event));
}

bool UnitView::filter_key(QKeyEvent* event, KeyAction action)
{
    if (!key_filter_) return false;
    const KeyFilterResult result = key_filter_({action, key_code(*event), event->isAutoRepeat()});
    if (result.kind == KeyFilterResult::Kind::pass) return false;
    // A mouse result is delivered at the filter's coordinates with no buttons or keys held, and
    // only if the handler's set includes that event.
    if (result.kind == KeyFilterResult::Kind::mouse) deliver(result.event, {result.x, result.y}, 0);
    return true;
}

void UnitView::keyPressEvent(QKeyEvent* event)
{
    // A key with text is offered twice, as a key down and as its first character, and it counts as
    // taken when either is.
    bool taken = filter_key(event, KeyAction::down);
    if (!event->text().isEmpty() && key_filter_) {
        const int character = event->text().at(0).unicode();
        taken =
            key_filter_({KeyAction::character, character, event->isAutoRepeat()}).kind != KeyFilterResult::Kind::pass ||
            taken;
    }
    // The order matters: a key taken by the filter never selects or copies, and one taken for
    // copying never scrolls.
    if (taken || select_or_copy(event) || scroll_by_key(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UnitView::keyReleaseEvent(QKeyEvent* event)
{
    // Key releases go only to the filter.
    if (filter_key(event, KeyAction::up)) {
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

} // namespace trialsim::qt
