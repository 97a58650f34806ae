/*
 * Each WindowLayer call either appends to in-memory records or updates per-unit state, all under
 * one mutex, and the test-facing methods replay what a user would do. Mouse handlers, key filters,
 * menu routines, the close question and hook, the file-chooser callback, the progress observer and
 * the stop routine are copied out under the lock and called only after it is released: they may
 * call back into the layer, and std::mutex is not recursive. Queued answers for close questions,
 * file choosers and text requests are consumed oldest first, and an empty queue gives the default
 * (Yes, or nothing). Writers create a unit the first time they name its number.
 */
#include "platform/headless/headless_window_layer.h"

#include <algorithm>
#include <utility>

namespace trialsim {

// Each character is max(1, height / 2) wide, plus 1 when bold: height 13 bold gives 6 + 1 = 7, so
// "abc" is 21 wide; height 1 gives 1 per character, and an empty text is 0 wide.
int headless_text_width(const FontRequest& font, std::string_view text)
{
    const int per_character = std::max(1, font.height / 2) + (font.bold ? 1 : 0);
    return per_character * static_cast<int>(text.size());
}

// Joining here keeps a still-joinable std::thread from being destroyed, which would call
// std::terminate.
HeadlessWindowLayer::~HeadlessWindowLayer() { join_program_thread(); }

// operator[] creates a default Unit for an unknown number, so any writer that names a unit makes
// it exist; callers must already hold mutex_.
HeadlessWindowLayer::Unit& HeadlessWindowLayer::unit_locked(int unit) { return units_[unit]; }

// ---- The user's side --------------------------------------------------------

bool HeadlessWindowLayer::inject_mouse(int unit, MouseEvent event, int x, int y, int key_state)
{
    MouseHandler handler;
    {
        std::scoped_lock lock(mutex_);
        const Unit& target = unit_locked(unit);
        // With no handler, or with an event outside the unit's mask, the event is dropped and
        // reported as not delivered.
        if (!target.mouse_handler || (target.mouse_events & mouse_event_bit(event)) == 0) return false;
        handler = target.mouse_handler;
    }
    // Called without the lock: the handler draws through this layer.
    handler(unit, event, key_state, x, y);
    return true;
}

KeyFilterResult HeadlessWindowLayer::inject_key(int unit, const KeyMessage& key)
{
    KeyFilter filter;
    {
        std::scoped_lock lock(mutex_);
        filter = unit_locked(unit).key_filter;
    }
    // Without a filter the result is a default-constructed KeyFilterResult. A filter that turns
    // the key into a mouse event has it injected at the given coordinates with key state 0.
    const KeyFilterResult result = filter ? filter(key) : KeyFilterResult{};
    if (result.kind == KeyFilterResult::Kind::mouse) inject_mouse(unit, result.event, result.x, result.y);
    return result;
}

void HeadlessWindowLayer::choose_menu_item(int menu, int item)
{
    MenuAction action;
    {
        std::scoped_lock lock(mutex_);
        // at() throws std::out_of_range for a menu or item index that was never appended. A
        // disabled item does nothing, as a greyed-out item would.
        const HeadlessMenuItem& chosen =
            menus_.at(static_cast<std::size_t>(menu)).items.at(static_cast<std::size_t>(item));
        if (!chosen.enabled) return;
        action = chosen.action;
    }
    // A routine item only runs its routine (nothing happens when none is set) and is never
    // recorded among the built-in commands.
    if (action.kind == MenuAction::Kind::routine) {
        if (action.routine) action.routine();
        return;
    }
    // Asked without the lock: the check may show a message box.
    if (action.allowed && !action.allowed()) return;
    {
        // The command is recorded only after its check passed; exit then takes the same path as a
        // close request, so the close question and the hook still apply.
        std::scoped_lock lock(mutex_);
        built_in_commands_.push_back(action.kind);
    }
    if (action.kind == MenuAction::Kind::exit) request_close();
}

void HeadlessWindowLayer::request_close()
{
    std::function<void()> hook;
    std::function<std::optional<std::string>()> question;
    {
        std::scoped_lock lock(mutex_);
        hook = close_hook_;
        question = close_question_;
    }
    // A question that returns nothing means no question is asked and the close goes ahead.
    // Otherwise the text is recorded and the front answer is taken, an empty queue counting as
    // Yes. With {false} queued, the first close is refused and the second finds the queue empty
    // and closes.
    if (const std::optional<std::string> text = question ? question() : std::nullopt) {
        std::scoped_lock lock(mutex_);
        close_questions_.push_back(*text);
        const bool yes = close_answers_.empty() || close_answers_.front();
        if (!close_answers_.empty()) close_answers_.pop_front();
        if (!yes) return;
    }
    // The hook runs unlocked and before frame_closed_ is set, so a hook that reads frame_closed()
    // still sees false.
    if (hook) hook();
    std::scoped_lock lock(mutex_);
    frame_closed_ = true;
}

// Answers are consumed only by close requests that actually ask a question; closes without one
// leave the queue untouched.
void HeadlessWindowLayer::answer_close_question(bool yes)
{
    std::scoped_lock lock(mutex_);
    close_answers_.push_back(yes);
}

std::vector<std::string> HeadlessWindowLayer::close_questions() const
{
    std::scoped_lock lock(mutex_);
    return close_questions_;
}

void HeadlessWindowLayer::set_close_question(std::function<std::optional<std::string>()> question)
{
    std::scoped_lock lock(mutex_);
    close_question_ = std::move(question);
}

// choose_file takes these first in, first out; a std::nullopt entry stands for the user
// cancelling.
void HeadlessWindowLayer::answer_file_chooser(std::optional<std::string> path)
{
    std::scoped_lock lock(mutex_);
    file_answers_.push_back(std::move(path));
}

// The callback fires for only one chooser: choose_file exchanges it out, so later choosers run
// nothing unless it is set again.
void HeadlessWindowLayer::while_choosing_file(std::function<void()> meanwhile)
{
    std::scoped_lock lock(mutex_);
    while_choosing_ = std::move(meanwhile);
}

bool HeadlessWindowLayer::press_stop()
{
    std::function<void()> routine;
    {
        std::scoped_lock lock(mutex_);
        // Stop is accepted only between show_progress and end_progress; it returns true even when
        // no stop routine is set.
        if (!progress_shown_) return false;
        routine = stop_routine_;
    }
    if (routine) routine();
    return true;
}

void HeadlessWindowLayer::observe_progress(std::function<void(int, int)> observer)
{
    std::scoped_lock lock(mutex_);
    progress_observer_ = std::move(observer);
}

void HeadlessWindowLayer::join_program_thread()
{
    // Calling this again, or before any thread was started, does nothing, since joinable() is
    // false then.
    if (program_thread_.joinable()) program_thread_.join();
}

void HeadlessWindowLayer::refuse_configuration(bool refuse)
{
    std::scoped_lock lock(mutex_);
    refuse_configuration_ = refuse;
}

// ---- Records ---------------------------------------------------------------

std::vector<DrawnItem> HeadlessWindowLayer::drawing() const
{
    std::scoped_lock lock(mutex_);
    return drawing_;
}

void HeadlessWindowLayer::clear_drawing()
{
    std::scoped_lock lock(mutex_);
    drawing_.clear();
}

HeadlessUnit HeadlessWindowLayer::unit(int unit) const
{
    // An unknown unit gives a default HeadlessUnit without creating one, unlike the writers, which
    // go through unit_locked.
    std::scoped_lock lock(mutex_);
    const auto found = units_.find(unit);
    return found == units_.end() ? HeadlessUnit{} : found->second.state;
}

std::vector<int> HeadlessWindowLayer::focus_history() const
{
    std::scoped_lock lock(mutex_);
    return focus_history_;
}

int HeadlessWindowLayer::front_unit() const
{
    std::scoped_lock lock(mutex_);
    // The front unit is the one opened or focused last; 0 before any.
    return focus_history_.empty() ? 0 : focus_history_.back();
}

std::vector<HeadlessMessageBox> HeadlessWindowLayer::message_boxes() const
{
    std::scoped_lock lock(mutex_);
    return message_boxes_;
}

void HeadlessWindowLayer::answer_text_request(std::optional<std::string> text)
{
    std::scoped_lock lock(mutex_);
    text_answers_.push_back(std::move(text));
}

std::vector<TextRequest> HeadlessWindowLayer::text_requests() const
{
    std::scoped_lock lock(mutex_);
    return text_requests_;
}

std::optional<std::string> HeadlessWindowLayer::ask_text(const TextRequest& request)
{
    // The request is recorded even when no answer is queued, and the result is then nothing, as
    // for a cancel.
    std::scoped_lock lock(mutex_);
    text_requests_.push_back(request);
    if (text_answers_.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(text_answers_.front());
    text_answers_.erase(text_answers_.begin());
    return answer;
}

std::vector<FileChoice> HeadlessWindowLayer::file_choices() const
{
    std::scoped_lock lock(mutex_);
    return file_choices_;
}

std::vector<HeadlessMenu> HeadlessWindowLayer::menus() const
{
    std::scoped_lock lock(mutex_);
    return menus_;
}

std::vector<MenuAction::Kind> HeadlessWindowLayer::built_in_commands() const
{
    std::scoped_lock lock(mutex_);
    return built_in_commands_;
}

std::vector<int> HeadlessWindowLayer::pauses() const
{
    std::scoped_lock lock(mutex_);
    return pauses_;
}

int HeadlessWindowLayer::beeps() const
{
    std::scoped_lock lock(mutex_);
    return beeps_;
}

std::vector<std::pair<int, int>> HeadlessWindowLayer::progress() const
{
    std::scoped_lock lock(mutex_);
    return progress_;
}

bool HeadlessWindowLayer::progress_shown() const
{
    std::scoped_lock lock(mutex_);
    return progress_shown_;
}

bool HeadlessWindowLayer::windows_kept_open() const
{
    std::scoped_lock lock(mutex_);
    return keep_open_;
}

bool HeadlessWindowLayer::frame_closed() const
{
    std::scoped_lock lock(mutex_);
    return frame_closed_;
}

bool HeadlessWindowLayer::program_ended() const
{
    std::scoped_lock lock(mutex_);
    return program_ended_;
}

std::string HeadlessWindowLayer::frame_caption() const
{
    std::scoped_lock lock(mutex_);
    return frame_caption_;
}

FrameStyle HeadlessWindowLayer::frame_style() const
{
    std::scoped_lock lock(mutex_);
    return frame_style_;
}

std::array<int, 4> HeadlessWindowLayer::frame_geometry() const
{
    std::scoped_lock lock(mutex_);
    return frame_geometry_;
}

// ---- Frame -----------------------------------------------------------------

void HeadlessWindowLayer::set_frame_geometry(int x, int y, int width, int height)
{
    std::scoped_lock lock(mutex_);
    frame_geometry_ = {x, y, width, height};
}

void HeadlessWindowLayer::set_frame_style(const FrameStyle& style)
{
    std::scoped_lock lock(mutex_);
    frame_style_ = style;
}

void HeadlessWindowLayer::set_frame_caption(std::string_view caption)
{
    std::scoped_lock lock(mutex_);
    frame_caption_ = caption;
}

void HeadlessWindowLayer::keep_windows_open()
{
    std::scoped_lock lock(mutex_);
    keep_open_ = true;
}

void HeadlessWindowLayer::set_close_hook(std::function<void()> hook)
{
    std::scoped_lock lock(mutex_);
    close_hook_ = std::move(hook);
}

void HeadlessWindowLayer::end_program()
{
    std::scoped_lock lock(mutex_);
    program_ended_ = true;
}

// ---- Units -----------------------------------------------------------------

void HeadlessWindowLayer::open_window(int unit, std::string_view title)
{
    // Opening counts as focusing: the unit is appended to the focus history and becomes the front
    // unit.
    std::scoped_lock lock(mutex_);
    HeadlessUnit& state = unit_locked(unit).state;
    state.open = true;
    state.title = title;
    focus_history_.push_back(unit);
}

void HeadlessWindowLayer::set_window_style(int unit, const WindowStyle& style)
{
    std::scoped_lock lock(mutex_);
    unit_locked(unit).state.style = style;
}

void HeadlessWindowLayer::place_window(int unit, int x, int y, int width, int height)
{
    std::scoped_lock lock(mutex_);
    HeadlessUnit& state = unit_locked(unit).state;
    state.placed = true;
    state.x = x;
    state.y = y;
    state.width = width;
    state.height = height;
}

bool HeadlessWindowLayer::configure(int unit, const WindowConfig& config)
{
    // While refusal is on, nothing is recorded and the unit is not even created. An empty title in
    // the configuration keeps the title the unit already has.
    std::scoped_lock lock(mutex_);
    if (refuse_configuration_) return false;
    HeadlessUnit& state = unit_locked(unit).state;
    state.configurations.push_back(config);
    if (!config.title.empty()) state.title = config.title;
    return true;
}

void HeadlessWindowLayer::focus(int unit)
{
    std::scoped_lock lock(mutex_);
    focus_history_.push_back(unit);
}

void HeadlessWindowLayer::write_record(int unit, std::string_view text)
{
    std::scoped_lock lock(mutex_);
    unit_locked(unit).state.records.emplace_back(text);
}

// ---- Drawing ---------------------------------------------------------------

void HeadlessWindowLayer::set_colour(int unit, int colour)
{
    std::scoped_lock lock(mutex_);
    unit_locked(unit).state.colour = colour;
}

void HeadlessWindowLayer::set_background_colour(int unit, int colour)
{
    std::scoped_lock lock(mutex_);
    unit_locked(unit).state.background = colour;
}

void HeadlessWindowLayer::set_text_colour(int unit, int colour)
{
    std::scoped_lock lock(mutex_);
    unit_locked(unit).state.text_colour = colour;
}

void HeadlessWindowLayer::clear(int unit)
{
    // Clearing drops the unit's text records and logs a clear item in the background colour in
    // force now; a later set_background_colour does not change items already recorded.
    std::scoped_lock lock(mutex_);
    HeadlessUnit& state = unit_locked(unit).state;
    state.records.clear();
    drawing_.push_back({DrawnItem::Kind::clear, unit, state.background, 0, 0, 0, 0, {}, {}});
}

void HeadlessWindowLayer::fill_rectangle(int unit, int x1, int y1, int x2, int y2)
{
    std::scoped_lock lock(mutex_);
    const HeadlessUnit& state = unit_locked(unit).state;
    // A fill uses the drawing colour, not the background colour.
    drawing_.push_back({DrawnItem::Kind::fill_rectangle, unit, state.colour, x1, y1, x2, y2, {}, {}});
}

void HeadlessWindowLayer::move_to(int unit, int x, int y)
{
    std::scoped_lock lock(mutex_);
    HeadlessUnit& state = unit_locked(unit).state;
    state.pen_x = x;
    state.pen_y = y;
}

void HeadlessWindowLayer::line_to(int unit, int x, int y)
{
    // A line starts at the pen, which then moves to the end point, so successive line_to calls
    // draw a connected path from the last move_to, or from (0, 0) on a fresh unit.
    std::scoped_lock lock(mutex_);
    HeadlessUnit& state = unit_locked(unit).state;
    drawing_.push_back({DrawnItem::Kind::line, unit, state.colour, state.pen_x, state.pen_y, x, y, {}, {}});
    state.pen_x = x;
    state.pen_y = y;
}

int HeadlessWindowLayer::load_fonts()
{
    // The count is fixed; no font is actually loaded.
    return 2; // the two faces the title screen asks for
}

bool HeadlessWindowLayer::select_font(int unit, std::string_view request)
{
    // Parsing happens before the lock. An unparsable request or a height of zero or less keeps the
    // previous font and returns false. The parsed font drives measuring, while the request text is
    // what drawn texts record.
    const std::optional<FontRequest> font = parse_font_request(request);
    if (!font || font->height <= 0) return false;
    std::scoped_lock lock(mutex_);
    Unit& target = unit_locked(unit);
    target.font = *font;
    target.state.font = request;
    return true;
}

int HeadlessWindowLayer::text_width(int unit, std::string_view text)
{
    // Before any select_font the unit's font is a default-constructed FontRequest, and widths
    // follow its height and bold flag.
    std::scoped_lock lock(mutex_);
    return headless_text_width(unit_locked(unit).font, text);
}

void HeadlessWindowLayer::draw_text(int unit, std::string_view text)
{
    // The text box runs from the pen to the pen plus the measured width and the font height, and
    // the pen does not move. Pen (10, 20), height 13, not bold, "hi": x2 = 10 + 12 = 22 and y2 =
    // 20 + 13 = 33.
    std::scoped_lock lock(mutex_);
    const Unit& target = unit_locked(unit);
    const HeadlessUnit& state = target.state;
    drawing_.push_back({DrawnItem::Kind::text, unit, state.colour, state.pen_x, state.pen_y,
                        state.pen_x + headless_text_width(target.font, text), state.pen_y + target.font.height,
                        std::string(text), state.font});
}

// ---- Input and menus ---------------------------------------------------------

void HeadlessWindowLayer::set_mouse_handler(int unit, MouseEventSet events, MouseHandler handler)
{
    // Replaces both the event mask and the handler; inject_mouse copies the handler out and calls
    // it unlocked.
    std::scoped_lock lock(mutex_);
    Unit& target = unit_locked(unit);
    target.mouse_events = events;
    target.mouse_handler = std::move(handler);
}

void HeadlessWindowLayer::set_key_filter(int unit, KeyFilter filter)
{
    std::scoped_lock lock(mutex_);
    unit_locked(unit).key_filter = std::move(filter);
}

void HeadlessWindowLayer::append_menu(std::string_view text)
{
    std::scoped_lock lock(mutex_);
    menus_.push_back({std::string(text), {}});
}

void HeadlessWindowLayer::append_menu_item(int menu_index, bool enabled, std::string_view text, MenuAction action)
{
    std::scoped_lock lock(mutex_);
    // at() throws for a menu index that was never appended; items are numbered in append order,
    // which is how choose_menu_item addresses them.
    menus_.at(static_cast<std::size_t>(menu_index)).items.push_back({std::string(text), enabled, std::move(action)});
}

// ---- Dialogs and services ----------------------------------------------------

void HeadlessWindowLayer::message_box(std::string_view text, std::string_view caption, MessageIcon icon)
{
    // The box is only recorded; nothing waits for an answer.
    std::scoped_lock lock(mutex_);
    message_boxes_.push_back({std::string(text), std::string(caption), icon});
}

std::optional<std::string> HeadlessWindowLayer::choose_file(const FileChoice& choice)
{
    std::function<void()> meanwhile;
    std::optional<std::string> answer;
    {
        // The choice is recorded and the next answer taken under the lock; the callback then runs
        // unlocked before the answer is returned, so another thread may use the layer while the
        // user chooses. With no answer queued the result is nothing, as for a cancel.
        std::scoped_lock lock(mutex_);
        file_choices_.push_back(choice);
        meanwhile = std::exchange(while_choosing_, nullptr);
        if (!file_answers_.empty()) {
            answer = std::move(file_answers_.front());
            file_answers_.erase(file_answers_.begin());
        }
    }
    if (meanwhile) meanwhile();
    return answer;
}

void HeadlessWindowLayer::beep(int, int)
{
    // Only the count is kept; frequency and duration are ignored.
    std::scoped_lock lock(mutex_);
    ++beeps_;
}

void HeadlessWindowLayer::pause(int milliseconds)
{
    // Nothing sleeps; the duration is only recorded.
    std::scoped_lock lock(mutex_);
    pauses_.push_back(milliseconds);
}

void HeadlessWindowLayer::show_progress(int done, int total)
{
    std::function<void(int, int)> observer;
    {
        // Each report is recorded and marks the progress as shown, which lets press_stop act; the
        // observer then runs without the lock, on the reporting thread.
        std::scoped_lock lock(mutex_);
        progress_.emplace_back(done, total);
        progress_shown_ = true;
        observer = progress_observer_;
    }
    if (observer) observer(done, total);
}

void HeadlessWindowLayer::end_progress()
{
    std::scoped_lock lock(mutex_);
    progress_shown_ = false;
}

void HeadlessWindowLayer::set_stop_routine(std::function<void()> routine)
{
    std::scoped_lock lock(mutex_);
    stop_routine_ = std::move(routine);
}

void HeadlessWindowLayer::start_program_thread(std::function<void()> routine)
{
    // Assigning to a std::thread that is still joinable calls std::terminate, so an earlier
    // program thread must be joined before starting another.
    program_thread_ = std::thread(std::move(routine));
}

} // namespace trialsim
