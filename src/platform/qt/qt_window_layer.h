#pragma once
// The windowing layer on Qt 6 Widgets: a frame window (QMainWindow) whose
// child windows live in a multiple-document area, one per unit, each showing
// the unit's persistent canvas.
//
// Threads. Create the layer on the GUI thread after the QApplication. The
// drawing operations, text records, beep and progress go straight to the
// canvas or are posted to the GUI thread, so they never wait for it (the
// program thread calls them while holding the drawing lock). Every other
// operation hands its widget work to the GUI thread and waits for it
// (gui_thread.h); on the GUI thread itself it runs at once.

#include <QPointer>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

#include "platform/qt/qt_settings_store.h"
#include "platform/window_layer.h"

class QImage;
class QMdiSubWindow;
class QPagedPaintDevice;
class QPrinter;
class QScrollArea;
class QThread;

namespace trialsim::qt {

class FrameWindow;
class UnitCanvas;
class UnitView;

class QtWindowLayer final : public WindowLayer {
public:
    /// Builds the frame (not yet shown).
    QtWindowLayer();
    ~QtWindowLayer() override;
    QtWindowLayer(const QtWindowLayer&) = delete;
    QtWindowLayer& operator=(const QtWindowLayer&) = delete;

    FrameWindow& frame() { return *frame_; }
    /// Shows the frame at the geometry set by the start-up hook.
    void show_frame();
    /// Waits up to `timeout` for the program routine to return; true once it has.
    bool wait_for_program_thread(std::chrono::milliseconds timeout);

    /// Replaces the file chooser (a save dialog by default), e.g. for automation.
    using FileChooser = std::function<std::optional<std::string>(const FileChoice&)>;
    void set_file_chooser(FileChooser chooser);
    /// Replaces the print dialog; it sets the printer up and returns false to cancel.
    using PrintSetup = std::function<bool(QPrinter&)>;
    void set_print_setup(PrintSetup setup);

    // GUI thread.
    /// The unit whose window is in front, 0 when none: the built-in commands act on it.
    int front_unit() const;
    /// A copy of the unit's canvas; a null image when the unit is not open.
    QImage canvas_image(int unit) const;
    UnitView* view(int unit) const;
    QMdiSubWindow* child_window(int unit) const;
    /// The built-in commands without their dialogs; false on failure. A
    /// window of text records prints as text pages, any other as its canvas.
    bool save_front_window_bitmap(const QString& path);
    bool print_front_window(QPagedPaintDevice& printer);

    // WindowLayer.
    void set_frame_geometry(int x, int y, int width, int height) override;
    void set_frame_style(const FrameStyle& style) override;
    void set_frame_caption(std::string_view caption) override;
    void keep_windows_open() override;
    void set_close_hook(std::function<void()> hook) override;
    void set_close_question(std::function<std::optional<std::string>()> question) override;
    void end_program() override;
    void open_window(int unit, std::string_view title) override;
    void set_window_style(int unit, const WindowStyle& style) override;
    void place_window(int unit, int x, int y, int width, int height) override;
    bool configure(int unit, const WindowConfig& config) override;
    void focus(int unit) override;
    void write_record(int unit, std::string_view text) override;
    void set_colour(int unit, int colour) override;
    void set_background_colour(int unit, int colour) override;
    void set_text_colour(int unit, int colour) override;
    void clear(int unit) override;
    void fill_rectangle(int unit, int x1, int y1, int x2, int y2) override;
    void move_to(int unit, int x, int y) override;
    void line_to(int unit, int x, int y) override;
    int load_fonts() override;
    bool select_font(int unit, std::string_view request) override;
    int text_width(int unit, std::string_view text) override;
    void draw_text(int unit, std::string_view text) override;
    void set_mouse_handler(int unit, MouseEventSet events, MouseHandler handler) override;
    void set_key_filter(int unit, KeyFilter filter) override;
    void append_menu(std::string_view text) override;
    void append_menu_item(int menu_index, bool enabled, std::string_view text, MenuAction action) override;
    void message_box(std::string_view text, std::string_view caption, MessageIcon icon) override;
    std::optional<std::string> choose_file(const FileChoice& choice) override;
    std::optional<std::string> ask_text(const TextRequest& request) override;
    SettingsStore& settings() override { return settings_; }
    void beep(int frequency_hz, int duration_ms) override;
    void pause(int milliseconds) override;
    void show_progress(int done, int total) override;
    void end_progress() override;
    void set_stop_routine(std::function<void()> routine) override;
    void start_program_thread(std::function<void()> routine) override;

private:
    struct Unit {
        std::unique_ptr<UnitCanvas> canvas;
        QPointer<QMdiSubWindow> window;
        QPointer<QScrollArea> scroll;
        QPointer<UnitView> view;
        WindowStyle style;
    };

    UnitCanvas* canvas(int unit) const;
    Unit* find(int unit) const; // GUI thread
    void run_menu_action(const MenuAction& action);
    void save_bitmap_command();
    void print_command();

    std::unique_ptr<FrameWindow> frame_;
    mutable std::mutex units_mutex_; // the map; each canvas has its own lock
    std::map<int, Unit> units_;
    QtSettingsStore settings_;
    FileChooser file_chooser_;
    PrintSetup print_setup_;
    std::unique_ptr<QThread> program_thread_;
    std::atomic<bool> keep_open_{false};
    std::atomic<int> progress_done_{0};
    std::atomic<int> progress_total_{0};
    std::atomic<bool> progress_posted_{false};
};

} // namespace trialsim::qt
