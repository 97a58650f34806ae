#pragma once
// The windowing layer as the program sees it: a frame window with a menu bar,
// numbered child windows ("units") that are text output windows and drawing
// canvases at once, mouse and key hooks, message boxes, a file chooser, a
// per-user settings store, and the program thread.
//
// Drawing names its unit instead of going to a shared "active window": the
// GUI thread (mouse handler) and the program thread (command loop) both draw,
// and a process-wide drawing target would let one thread's step land in the
// other's window. Each unit keeps its own pen: drawing colour, background
// colour, text colour, current point and font.
//
// Threads: every operation may be called from the GUI thread or the program
// thread. The drawing operations (colours, clear, rectangles, lines, fonts,
// text, records), beep and progress never wait for the GUI thread, so the
// program thread may call them while it holds a lock that a GUI-thread
// handler also takes. Every other operation may wait for the GUI thread.
//
// Texts drawn or written are in the ANSI character set (Latin-1): the
// completion mark is the character 169.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_layer.h"

namespace trialsim {

// ---- Mouse and keys --------------------------------------------------------

enum class MouseEvent { left_down, left_up, right_down, right_double_click };

/// A set of mouse events, one bit per event.
using MouseEventSet = unsigned;
constexpr MouseEventSet mouse_event_bit(MouseEvent event) { return 1u << static_cast<unsigned>(event); }

/// Called on the GUI thread with the unit, the event, the key state (buttons
/// and modifier keys held; 0 for none) and the position in canvas pixels.
using MouseHandler = std::function<void(int unit, MouseEvent event, int key_state, int x, int y)>;

enum class KeyAction { down, up, character };

/// Key codes of KeyMessage: the digits and Enter as their characters, every
/// other key as `key_other`.
inline constexpr int key_enter = '\r';
inline constexpr int key_other = 0;

struct KeyMessage {
    KeyAction action = KeyAction::down;
    int key = key_other;      // '0'..'9', key_enter or key_other; the character for `character`
    bool auto_repeat = false; // a key-down repeated by holding the key
};

/// What a window's key filter does with a message: hand it on unchanged, drop
/// it, or replace it by a mouse event at a point of the window (which then
/// reaches the window's mouse handler, if it takes that event).
struct KeyFilterResult {
    enum class Kind { pass, drop, mouse };
    Kind kind = Kind::pass;
    MouseEvent event = MouseEvent::left_down;
    int x = 0;
    int y = 0;
};

using KeyFilter = std::function<KeyFilterResult(const KeyMessage&)>;

// ---- Windows ---------------------------------------------------------------

/// A configuration of a unit's window. -1 leaves the value to the layer.
struct WindowConfig {
    int pixel_width = -1;
    int pixel_height = -1;
    int colour_count = -1;
    int font_size = -1;
    int text_columns = -1;
    int text_rows = -1;
    std::string title;
};

/// Decorations of a child window.
struct WindowStyle {
    bool caption = true;
    bool system_menu = true;
    bool sizing_border = true;
};

/// Decorations of the frame window.
struct FrameStyle {
    bool sizing_border = true;
    bool maximize_box = true;
};

// ---- Menus -----------------------------------------------------------------

/// What a menu item does: a program routine called on the GUI thread, or one
/// of the layer's built-in commands, which act on the child window in front.
struct MenuAction {
    enum class Kind { routine, save_bitmap, print, exit, nothing };
    Kind kind = Kind::nothing;
    std::function<void()> routine;
    /// A built-in command first asks this, on the GUI thread, and is not
    /// carried out when it answers false (it has told the user why). Empty:
    /// always carried out.
    std::function<bool()> allowed;
    /// The key that chooses the item from anywhere in the frame, in the
    /// portable form ("Ctrl+O"); "" for none.
    std::string shortcut{};
};

// ---- Files and settings ----------------------------------------------------

/// A request to the file chooser for the name of a file to write, or with
/// `existing`, of a file to open.
struct FileChoice {
    std::string title;
    std::string default_extension;            // without the dot; "" for none
    std::string filter;                       // e.g. "Text files (*.txt)"; "" for all files
    std::vector<std::string> other_filters{}; // offered after `filter`
    bool existing = false;                    // a file that exists, to be read
};

/// A request for one line of text, e.g. the range of a power curve.
struct TextRequest {
    std::string title;
    std::string prompt;
    std::string initial; // the text the field starts with
};

/// The per-user settings store. Paths name groups below the windowing layer's
/// own group; "" is that group itself.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    /// Creates the group when missing (with `class_text` describing it) or
    /// opens it; false when the store refuses.
    virtual bool create_group(std::string_view path, std::string_view class_text) = 0;
    /// Writes a 32-bit unsigned value into a group; false when the store refuses.
    virtual bool set_u32(std::string_view path, std::string_view name, std::uint32_t value) = 0;
};

// ---- The layer -------------------------------------------------------------

class WindowLayer {
public:
    virtual ~WindowLayer() = default;

    // Frame window.
    /// Position and outer size of the frame, set before it is shown.
    virtual void set_frame_geometry(int x, int y, int width, int height) = 0;
    virtual void set_frame_style(const FrameStyle& style) = 0;
    virtual void set_frame_caption(std::string_view caption) = 0;
    /// When the program routine ends, the windows stay open without a prompt.
    virtual void keep_windows_open() = 0;
    /// Called on the GUI thread when the frame receives a close request,
    /// before the layer closes it.
    virtual void set_close_hook(std::function<void()> hook) = 0;
    /// Called on the GUI thread when the frame receives a close request (its
    /// close box or Exit), before the close hook. A text is put to the user
    /// as a question with Yes and No, No the default: No keeps the frame open
    /// and nothing else happens. No text: the close goes on.
    virtual void set_close_question(std::function<std::optional<std::string>()> question) = 0;
    /// Closes every window and ends the program at once, without a message.
    virtual void end_program() = 0;

    // Units.
    /// Opens unit `unit` as a child window with a title, in front of the others.
    virtual void open_window(int unit, std::string_view title) = 0;
    virtual void set_window_style(int unit, const WindowStyle& style) = 0;
    /// Moves the unit's window to (x, y) of the frame's client area with the
    /// given outer size.
    virtual void place_window(int unit, int x, int y, int width, int height) = 0;
    /// Reconfigures the unit's window and canvas; false when the layer refuses.
    virtual bool configure(int unit, const WindowConfig& config) = 0;
    /// Brings the unit's window to the front and gives it the keyboard focus.
    virtual void focus(int unit) = 0;
    /// Writes one text record: the window shows it as its next line, in the
    /// text colour.
    virtual void write_record(int unit, std::string_view text) = 0;

    // Drawing on a unit's canvas, in canvas pixels (origin top left, y down).
    // Colours are indices 0..15 of the layer's palette (window_palette.h).
    virtual void set_colour(int unit, int colour) = 0;
    virtual void set_background_colour(int unit, int colour) = 0;
    virtual void set_text_colour(int unit, int colour) = 0;
    /// Fills the whole canvas with the background colour; records start again at the top.
    virtual void clear(int unit) = 0;
    /// Fills the rectangle between two corners, both included, in the drawing colour.
    virtual void fill_rectangle(int unit, int x1, int y1, int x2, int y2) = 0;
    virtual void move_to(int unit, int x, int y) = 0;
    /// A line from the current point to (x, y), both ends included, in the
    /// drawing colour; (x, y) becomes the current point.
    virtual void line_to(int unit, int x, int y) = 0;
    /// Loads the font list; returns the number of faces, or a negative number on failure.
    virtual int load_fonts() = 0;
    /// Selects a font by request text (font_request.h); false when the request
    /// is malformed or no font fits.
    virtual bool select_font(int unit, std::string_view request) = 0;
    /// Width in pixels of `text` in the unit's current font.
    virtual int text_width(int unit, std::string_view text) = 0;
    /// Draws `text` in the drawing colour with its top-left corner at the
    /// current point; the background shows through between the glyphs.
    virtual void draw_text(int unit, std::string_view text) = 0;

    // Input.
    /// `handler` gets the events of `events` on the unit's window.
    virtual void set_mouse_handler(int unit, MouseEventSet events, MouseHandler handler) = 0;
    /// `filter` sees every key message of the unit's window first.
    virtual void set_key_filter(int unit, KeyFilter filter) = 0;

    // Menus.
    /// Appends a top-level menu; its index is the number of menus before it.
    virtual void append_menu(std::string_view text) = 0;
    virtual void append_menu_item(int menu_index, bool enabled, std::string_view text, MenuAction action) = 0;

    // Dialogs of the platform.
    /// A message box with an OK button, modal to the frame; returns when closed.
    virtual void message_box(std::string_view text, std::string_view caption, MessageIcon icon) = 0;
    /// Asks the user for a file to write; nothing when the user cancels.
    virtual std::optional<std::string> choose_file(const FileChoice& choice) = 0;
    /// Asks the user for one line of text, modal to the frame; nothing when
    /// the user cancels.
    virtual std::optional<std::string> ask_text(const TextRequest& request) = 0;

    // Services.
    virtual SettingsStore& settings() = 0;
    virtual void beep(int frequency_hz, int duration_ms) = 0;
    /// Waits `milliseconds` on the calling thread.
    virtual void pause(int milliseconds) = 0;
    /// Shows how far a long run is: `done` of `total`, with a way to stop
    /// the run (a Stop button, the Escape key) while it shows.
    virtual void show_progress(int done, int total) = 0;
    /// Takes the progress display away.
    virtual void end_progress() = 0;
    /// The routine that the progress display's stop calls, on the GUI thread.
    virtual void set_stop_routine(std::function<void()> routine) = 0;

    /// Starts `routine` on the program thread, one step below normal priority.
    virtual void start_program_thread(std::function<void()> routine) = 0;
};

} // namespace trialsim
