#pragma once
// A windowing layer without a display, for tests: it records every drawing
// step, window operation, message box, menu and setting, and lets a test play
// the user: inject mouse and key events into a unit's window, choose a menu
// item, answer the file chooser, close the frame.
//
// Injected events reach the handlers on the injecting thread, which thereby
// plays the GUI thread. The records are guarded by a mutex, so a test may read
// them while the program thread draws; every accessor returns a copy.
//
// Text measuring is a fixed model instead of real fonts: every character is
// half the font's height wide (rounded down, at least 1), one pixel more when
// bold; see headless_text_width.

#include <array>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/font_request.h"
#include "platform/headless/headless_settings_store.h"
#include "platform/window_layer.h"

namespace trialsim {

/// Width of `text` in `font` under the headless layer's measuring model.
int headless_text_width(const FontRequest& font, std::string_view text);

/// One drawing step on a unit's canvas.
struct DrawnItem {
    enum class Kind { clear, fill_rectangle, line, text };
    Kind kind = Kind::clear;
    int unit = 0;
    int colour = 0; // the drawing colour; the background colour for `clear`
    // Rectangle corners, line ends, or a text's top-left corner (x1, y1) and
    // bottom-right corner (x1 + width, y1 + font height).
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    std::string text; // the text drawn
    std::string font; // the font request in force for a text

    bool operator==(const DrawnItem&) const = default;
};

/// A unit's window as the layer holds it.
struct HeadlessUnit {
    bool open = false;
    std::string title;
    WindowStyle style;
    bool placed = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<WindowConfig> configurations; // every configure call, in order
    std::vector<std::string> records;         // text records since the last clear
    int colour = 15;
    int background = 0;
    int text_colour = 0;
    int pen_x = 0;
    int pen_y = 0;
    std::string font; // request text of the selected font, "" before any
};

struct HeadlessMessageBox {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::none;
};

struct HeadlessMenuItem {
    std::string text;
    bool enabled = true;
    MenuAction action;
};

struct HeadlessMenu {
    std::string text;
    std::vector<HeadlessMenuItem> items;
};

class HeadlessWindowLayer final : public WindowLayer {
public:
    HeadlessWindowLayer() = default;
    HeadlessWindowLayer(const HeadlessWindowLayer&) = delete;
    HeadlessWindowLayer& operator=(const HeadlessWindowLayer&) = delete;
    /// Joins the program thread; the test must have ended its routine.
    ~HeadlessWindowLayer() override;

    // The user's side.
    /// Calls the unit's mouse handler, if it takes `event`; false otherwise.
    bool inject_mouse(int unit, MouseEvent event, int x, int y, int key_state = 0);
    /// Runs the unit's key filter (if any) and acts on its result; returns it.
    KeyFilterResult inject_key(int unit, const KeyMessage& key);
    /// Runs item `item` of menu `menu`, as a click on it does: a routine is
    /// called, a built-in command that its check allows is recorded (exit
    /// closes the frame).
    void choose_menu_item(int menu, int item);
    /// A close request to the frame: the close question, if it gives a text,
    /// takes the next answer (Yes when none was given) and No ends the request;
    /// then the close hook runs and the frame closes.
    void request_close();
    /// The answer to the next close question.
    void answer_close_question(bool yes);
    /// The close questions put to the user, in order.
    std::vector<std::string> close_questions() const;
    /// The file chooser's next answer (nothing = the user cancels).
    void answer_file_chooser(std::optional<std::string> path);
    /// The answer to the next request for a line of text (nothing = the user cancels).
    void answer_text_request(std::optional<std::string> text);
    /// Runs `meanwhile` while the next file chooser is open (without the
    /// layer's lock): what the other thread does while the user chooses.
    void while_choosing_file(std::function<void()> meanwhile);
    /// The user presses Stop beside the progress line (or Escape): calls the
    /// stop routine when the progress shows; false when it does not.
    bool press_stop();
    /// Runs `observer` with every progress report, on the reporting thread,
    /// without the layer's lock: what the user does while a run goes on.
    void observe_progress(std::function<void(int done, int total)> observer);
    /// Waits for the program thread's routine to return.
    void join_program_thread();

    // Records, oldest first.
    std::vector<DrawnItem> drawing() const;
    /// Forgets the drawing recorded so far.
    void clear_drawing();
    HeadlessUnit unit(int unit) const;
    std::vector<int> focus_history() const;
    int front_unit() const;
    std::vector<HeadlessMessageBox> message_boxes() const;
    std::vector<FileChoice> file_choices() const;
    std::vector<TextRequest> text_requests() const;
    std::vector<HeadlessMenu> menus() const;
    std::vector<MenuAction::Kind> built_in_commands() const;
    std::vector<int> pauses() const;
    int beeps() const;
    /// Every progress report (done, total) in order.
    std::vector<std::pair<int, int>> progress() const;
    bool progress_shown() const;
    bool windows_kept_open() const;
    bool frame_closed() const;
    bool program_ended() const;
    std::string frame_caption() const;
    FrameStyle frame_style() const;
    /// x, y, width, height of the frame as set before it is shown.
    std::array<int, 4> frame_geometry() const;
    HeadlessSettingsStore& settings_store() { return settings_; }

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

    /// Refuses every later configure call (the layer's failure case).
    void refuse_configuration(bool refuse);

private:
    struct Unit {
        HeadlessUnit state;
        FontRequest font;
        MouseEventSet mouse_events = 0;
        MouseHandler mouse_handler;
        KeyFilter key_filter;
    };

    Unit& unit_locked(int unit);

    mutable std::mutex mutex_;
    std::map<int, Unit> units_;
    std::vector<DrawnItem> drawing_;
    std::vector<int> focus_history_;
    std::vector<HeadlessMessageBox> message_boxes_;
    std::vector<FileChoice> file_choices_;
    std::vector<std::optional<std::string>> file_answers_;
    std::vector<TextRequest> text_requests_;
    std::vector<std::optional<std::string>> text_answers_;
    std::function<void()> while_choosing_;
    std::vector<HeadlessMenu> menus_;
    std::vector<MenuAction::Kind> built_in_commands_;
    std::vector<int> pauses_;
    std::vector<std::pair<int, int>> progress_;
    bool progress_shown_ = false;
    int beeps_ = 0;
    bool keep_open_ = false;
    bool frame_closed_ = false;
    bool program_ended_ = false;
    bool refuse_configuration_ = false;
    std::string frame_caption_;
    FrameStyle frame_style_;
    std::array<int, 4> frame_geometry_{};
    std::function<void()> close_hook_;
    std::function<std::optional<std::string>()> close_question_;
    std::deque<bool> close_answers_;
    std::vector<std::string> close_questions_;
    std::function<void()> stop_routine_;
    std::function<void(int, int)> progress_observer_;
    HeadlessSettingsStore settings_;
    std::thread program_thread_;
};

} // namespace trialsim
