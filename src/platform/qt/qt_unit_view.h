#pragma once
// The widget of one unit's window: it shows the unit's canvas at its natural
// size (a scroll area around it scrolls) and turns mouse and key events into
// the windowing layer's events, in canvas pixels. GUI thread only.
//
// A window of text records without a mouse handler (the output window) also
// lets the user select whole lines (drag, Shift+click, Ctrl+A) and copy them
// (Ctrl+C), and scroll with Page Up/Down and Ctrl+Home/End.

#include <QWidget>

#include <atomic>

#include "platform/window_layer.h"

namespace trialsim::qt {

class UnitCanvas;

class UnitView final : public QWidget {
    Q_OBJECT

public:
    UnitView(int unit, UnitCanvas& canvas, QWidget* parent = nullptr);

    void set_mouse_handler(MouseEventSet events, MouseHandler handler);
    void set_key_filter(KeyFilter filter);
    bool has_mouse_handler() const { return static_cast<bool>(mouse_handler_); }

    /// The selected records as lines of text, each ending in a newline; "" when none.
    QString selected_text() const;

    /// Asks for a repaint from any thread; repaints requested before the GUI
    /// thread gets to it collapse into one.
    void request_repaint();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void deliver(MouseEvent event, QPoint position, int key_state);
    bool filter_key(QKeyEvent* event, KeyAction action);
    void follow_canvas_size();
    bool selects_records() const;
    int record_row(QPoint position) const;
    void select_rows(int anchor, int end);
    bool has_selection() const; // false once the canvas has been cleared
    bool select_or_copy(QKeyEvent* event);
    bool scroll_by_key(QKeyEvent* event);

    int unit_;
    UnitCanvas& canvas_;
    MouseEventSet mouse_events_ = 0;
    MouseHandler mouse_handler_;
    KeyFilter key_filter_;
    std::atomic<bool> repaint_pending_{false};
    // The selected records, anchor to end in either order; -1: none.
    int selection_anchor_ = -1;
    int selection_end_ = -1;
    int selection_generation_ = 0; // the canvas's generation when selected
    bool selecting_ = false;       // a left button press on the records is held
};

} // namespace trialsim::qt
