/*
 * Implements the windowing layer on Qt: a frame window holds one MDI child per unit, each a scroll
 * area around a UnitView that paints the unit's UnitCanvas. Units live in a map guarded by
 * units_mutex_, and canvas() holds that lock only for the lookup, so drawing calls from the
 * program thread reach the canvas without the GUI thread. Widget work goes through
 * run_on_gui_thread, which waits for it. The built-in menu commands act on the unit in front,
 * saving its canvas as a bitmap or printing it. The program routine runs on its own QThread, and
 * when it finishes the application quits unless keep_windows_open was called.
 */
#include "platform/qt/qt_window_layer.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>
#include <QImage>
#include <QInputDialog>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QThread>

#include <thread>

#include "platform/font_request.h"
#include "platform/qt/gui_thread.h"
#include "platform/qt/qt_font_matching.h"
#include "platform/qt/qt_frame_window.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_text_printing.h"
#include "platform/qt/qt_unit_canvas.h"
#include "platform/qt/qt_unit_view.h"
#include "platform/qt/qt_window_export.h"

namespace trialsim::qt {
namespace {

// Uses the view's explicit length, so the view need not end in a null character.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

constexpr QSize default_canvas_size{640, 480};
constexpr const char* program_name = "trialsim"; // heads every printed page
// configure refuses any canvas wider or taller than this.
constexpr int largest_canvas_side = 32000;
// Each new child window stands this many pixels in from the area's top-left corner, and shrinks by
// the same amount so it still reaches the far edges.
constexpr int child_window_inset = 30;

// Child windows stay for the program's life: the user cannot close them.
class KeepOpen final : public QObject {
public:
    using QObject::QObject;
    // Installed on each child window: ignoring the Close event and returning true swallows it, and
    // every other event passes on.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close) return false;
        event->ignore();
        return true;
    }
};

// A fully transparent pixmap, so the child's title bar shows an empty icon.
QIcon blank_icon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

// "CSV files (*.csv)" -> "csv"; "" when the filter names no single extension.
QString extension_of_filter(const QString& filter)
{
    // The parenthesis must close right after one word, so "(*.jpg *.png)" has no match and yields
    // an empty extension; the pattern is static so it is compiled once.
    static const QRegularExpression pattern(R"(\(\*\.(\w+)\))");
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

std::optional<std::string> ask_with_file_dialog(QWidget* owner, const FileChoice& choice)
{
    QFileDialog dialog(owner, text(choice.title));
    // A request for an existing file gives an open dialog that accepts only existing files; any
    // other request gives a save dialog that accepts any name.
    dialog.setAcceptMode(choice.existing ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(choice.existing ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!choice.default_extension.empty()) dialog.setDefaultSuffix(text(choice.default_extension));
    // Filters are set only when a primary filter is given: it comes first, then the others, and
    // "All files (*)" always comes last.
    if (!choice.filter.empty()) {
        QStringList filters{text(choice.filter)};
        for (const std::string& filter : choice.other_filters) filters << text(filter);
        dialog.setNameFilters(filters << "All files (*)");
    }
    // A name typed without an extension gets the one of the filter chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        // Choosing a filter with no single extension, such as "All files (*)", leaves the previous
        // default suffix in place.
        if (const QString extension = extension_of_filter(filter); !extension.isEmpty())
            dialog.setDefaultSuffix(extension);
    });
    // A cancel or an empty selection yields nullopt; otherwise the first chosen path is returned
    // as a UTF-8 std::string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace

// The two default hooks capture this and use frame_ as the owner of their dialogs. print_setup_
// returns true only when the user accepts the print dialog, and print_command takes that as the
// go-ahead.
QtWindowLayer::QtWindowLayer() : frame_(std::make_unique<FrameWindow>())
{
    install_font_substitutes();
    file_chooser_ = [this](const FileChoice& choice) { return ask_with_file_dialog(frame_.get(), choice); };
    print_setup_ = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, frame_.get());
        return dialog.exec() == QDialog::Accepted;
    };
}

QtWindowLayer::~QtWindowLayer()
{
    // A running program routine may still be calling into this layer, so the destructor blocks
    // until it returns before anything is torn down.
    if (program_thread_ && program_thread_->isRunning()) program_thread_->wait();
    // The views refer to the canvases: the frame and its windows go first.
    frame_.reset();
}

void QtWindowLayer::show_frame()
{
    run_on_gui_thread([this] { frame_->show(); });
}

bool QtWindowLayer::wait_for_program_thread(std::chrono::milliseconds timeout)
{
    // When no thread was started, the routine counts as done; QDeadlineTimer takes the timeout in
    // milliseconds.
    return !program_thread_ || program_thread_->wait(QDeadlineTimer(timeout.count()));
}

void QtWindowLayer::set_file_chooser(FileChooser chooser) { file_chooser_ = std::move(chooser); }

void QtWindowLayer::set_print_setup(PrintSetup setup) { print_setup_ = std::move(setup); }

// ---- Units -------------------------------------------------------------------

UnitCanvas* QtWindowLayer::canvas(int unit) const
{
    // Only the map lookup is locked. No method here removes a unit, so the canvas pointer stays
    // valid after the lock is released.
    std::scoped_lock lock(units_mutex_);
    const auto found = units_.find(unit);
    return found == units_.end() ? nullptr : found->second.canvas.get();
}

QtWindowLayer::Unit* QtWindowLayer::find(int unit) const
{
    std::scoped_lock lock(units_mutex_);
    const auto found = units_.find(unit);
    // The const_cast lets GUI-thread callers change a unit's style and widgets through this const
    // lookup.
    return found == units_.end() ? nullptr : const_cast<Unit*>(&found->second);
}

int QtWindowLayer::front_unit() const
{
    // Compares the active MDI subwindow with each unit's window pointer; the result is 0 when no
    // child is active or none matches.
    const QMdiSubWindow* front = frame_->area().currentSubWindow();
    std::scoped_lock lock(units_mutex_);
    for (const auto& [number, unit] : units_)
        if (unit.window && unit.window == front) return number;
    return 0;
}

QImage QtWindowLayer::canvas_image(int unit) const
{
    const UnitCanvas* target = canvas(unit);
    // snapshot gives a copy, so the image is not affected by drawing that happens later.
    return target ? target->snapshot() : QImage();
}

UnitView* QtWindowLayer::view(int unit) const
{
    const Unit* found = find(unit);
    return found ? found->view.data() : nullptr;
}

QMdiSubWindow* QtWindowLayer::child_window(int unit) const
{
    const Unit* found = find(unit);
    return found ? found->window.data() : nullptr;
}

void QtWindowLayer::open_window(int unit, std::string_view title)
{
    // Capturing title by reference works only because run_on_gui_thread waits. Opening a unit that
    // is already open does nothing, not even a retitle.
    run_on_gui_thread([&] {
        if (find(unit)) return;
        // The canvas is created before the view so the view can hold a reference to it; once the
        // unit is stored, the map owns the canvas.
        auto canvas = std::make_unique<UnitCanvas>(default_canvas_size);
        auto* scroll = new QScrollArea;
        auto* view = new UnitView(unit, *canvas, scroll);
        scroll->setWidget(view);
        scroll->setBackgroundRole(QPalette::Dark);
        // The QPointer check means a change that arrives after the view is destroyed requests no
        // repaint.
        canvas->on_change([view = QPointer<UnitView>(view)] {
            if (view) view->request_repaint();
        });
        QMdiSubWindow* window = frame_->area().addSubWindow(scroll);
        // KeepOpen is parented to the window, so the filter is deleted with it.
        window->installEventFilter(new KeepOpen(window));
        window->setWindowTitle(text(title));
        window->setWindowIcon(blank_icon()); // not the toolkit's logo
        // Child windows stand a little in from the frame's corner, so that one
        // brought to the front leaves a strip of the one behind to click on.
        // They can be neither closed nor minimised: they live as long as the program.
        window->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        // With an 800×600 viewport, the child is placed at (30, 30) and sized 770×570.
        const QSize area = frame_->area().viewport()->size();
        window->setGeometry(child_window_inset, child_window_inset, area.width() - child_window_inset,
                            area.height() - child_window_inset);
        {
            std::scoped_lock lock(units_mutex_);
            // The entry is stored only after every widget exists, and under the lock, so canvas()
            // on the program thread never sees a half-built unit.
            units_[unit] = Unit{std::move(canvas), window, scroll, view, {}};
        }
        window->show();
        frame_->area().setActiveSubWindow(window);
    });
}

void QtWindowLayer::set_window_style(int unit, const WindowStyle& style)
{
    run_on_gui_thread([&] {
        Unit* target = find(unit);
        if (!target || !target->window) return;
        // The style is stored first because place_window reads style.sizing_border to choose
        // between resize and a fixed size.
        target->style = style;
        // This replaces all the flags with FramelessWindowHint alone, which drops the SubWindow
        // and title hints set in open_window.
        if (!style.caption) target->window->setWindowFlags(Qt::FramelessWindowHint);
        if (!style.system_menu) target->window->setSystemMenu(nullptr);
        if (!style.sizing_border) {
            // A fixed window shows its canvas as it is: no scroll bars.
            target->scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            target->scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        // The window is shown again because changing its flags hides it.
        target->window->show();
    });
}

void QtWindowLayer::place_window(int unit, int x, int y, int width, int height)
{
    run_on_gui_thread([&] {
        Unit* target = find(unit);
        if (!target || !target->window) return;
        target->window->move(x, y);
        // A window with a sizing border takes the size as a starting size; a window without one is
        // pinned to it.
        if (target->style.sizing_border)
            target->window->resize(width, height);
        else
            target->window->setFixedSize(width, height);
    });
}

bool QtWindowLayer::configure(int unit, const WindowConfig& config)
{
    // Runs on the calling thread: the canvas has its own lock, and only the title change needs the
    // GUI thread.
    UnitCanvas* target = canvas(unit);
    if (!target) return false;
    QSize size = target->size();
    // Column and row counts become pixels through the canvas's text grid, and a zero count keeps
    // that side's current size; for example, 80 columns with 0 rows asks the grid for 80×1 and
    // keeps only its width. Explicit pixel sizes then override either side.
    if (config.text_columns > 0 || config.text_rows > 0) {
        const QSize grid = target->text_grid_size(std::max(config.text_columns, 1), std::max(config.text_rows, 1));
        size = {config.text_columns > 0 ? grid.width() : size.width(),
                config.text_rows > 0 ? grid.height() : size.height()};
    }
    if (config.pixel_width > 0) size.setWidth(config.pixel_width);
    if (config.pixel_height > 0) size.setHeight(config.pixel_height);
    // An oversized request fails before anything is resized or retitled.
    if (size.width() > largest_canvas_side || size.height() > largest_canvas_side) return false;
    target->resize(size);
    if (!config.title.empty())
        run_on_gui_thread([&] {
            if (Unit* found = find(unit); found && found->window) found->window->setWindowTitle(text(config.title));
        });
    return true;
}

void QtWindowLayer::focus(int unit)
{
    run_on_gui_thread([&] {
        Unit* target = find(unit);
        if (!target || !target->window) return;
        // Activating the subwindow and then raising it brings it to the front; focus then goes to
        // the view so it gets key events.
        frame_->area().setActiveSubWindow(target->window);
        target->window->raise();
        if (target->view) target->view->setFocus();
    });
}

void QtWindowLayer::write_record(int unit, std::string_view line)
{
    // An unknown unit is ignored here and in the drawing calls below, which return nothing, 0 or
    // false.
    if (UnitCanvas* target = canvas(unit)) target->write_record(line);
}

// ---- Drawing -------------------------------------------------------------------

void QtWindowLayer::set_colour(int unit, int colour)
{
    if (UnitCanvas* target = canvas(unit)) target->set_colour(colour);
}

void QtWindowLayer::set_background_colour(int unit, int colour)
{
    if (UnitCanvas* target = canvas(unit)) target->set_background_colour(colour);
}

void QtWindowLayer::set_text_colour(int unit, int colour)
{
    if (UnitCanvas* target = canvas(unit)) target->set_text_colour(colour);
}

void QtWindowLayer::clear(int unit)
{
    if (UnitCanvas* target = canvas(unit)) target->clear();
}

void QtWindowLayer::fill_rectangle(int unit, int x1, int y1, int x2, int y2)
{
    if (UnitCanvas* target = canvas(unit)) target->fill_rectangle(x1, y1, x2, y2);
}

void QtWindowLayer::move_to(int unit, int x, int y)
{
    if (UnitCanvas* target = canvas(unit)) target->move_to(x, y);
}

void QtWindowLayer::line_to(int unit, int x, int y)
{
    if (UnitCanvas* target = canvas(unit)) target->line_to(x, y);
}

// Loads nothing itself: it reports how many font families Qt already lists.
int QtWindowLayer::load_fonts() { return static_cast<int>(QFontDatabase::families().size()); }

bool QtWindowLayer::select_font(int unit, std::string_view request)
{
    // A request that does not parse, or an unknown unit, returns false and leaves the font
    // unchanged; otherwise match_font turns the parsed request into the canvas's font.
    const std::optional<FontRequest> font = parse_font_request(request);
    UnitCanvas* target = canvas(unit);
    if (!font || !target) return false;
    target->select_font(match_font(*font));
    return true;
}

int QtWindowLayer::text_width(int unit, std::string_view line)
{
    const UnitCanvas* target = canvas(unit);
    return target ? target->text_width(line) : 0;
}

void QtWindowLayer::draw_text(int unit, std::string_view line)
{
    if (UnitCanvas* target = canvas(unit)) target->draw_text(line);
}

// ---- Input -------------------------------------------------------------------

void QtWindowLayer::set_mouse_handler(int unit, MouseEventSet events, MouseHandler handler)
{
    run_on_gui_thread([&] {
        // Moving handler inside the lambda works because run_on_gui_thread waits, so the parameter
        // is still alive.
        if (UnitView* target = view(unit)) target->set_mouse_handler(events, std::move(handler));
    });
}

void QtWindowLayer::set_key_filter(int unit, KeyFilter filter)
{
    run_on_gui_thread([&] {
        if (UnitView* target = view(unit)) target->set_key_filter(std::move(filter));
    });
}

// ---- Frame and menus ---------------------------------------------------------------

void QtWindowLayer::set_frame_geometry(int x, int y, int width, int height)
{
    run_on_gui_thread([&] {
        frame_->move(x, y);
        frame_->resize(width, height);
    });
}

void QtWindowLayer::set_frame_style(const FrameStyle& style)
{
    run_on_gui_thread([&] {
        const bool shown = frame_->isVisible();
        frame_->set_maximize_box(style.maximize_box);
        frame_->set_fixed_size(!style.sizing_border);
        if (shown) frame_->show(); // a change of window flags hides the window
    });
}

void QtWindowLayer::set_frame_caption(std::string_view caption)
{
    run_on_gui_thread([&] { frame_->setWindowTitle(text(caption)); });
}

void QtWindowLayer::set_close_question(std::function<std::optional<std::string>()> question)
{
    run_on_gui_thread([&] { frame_->set_close_question(std::move(question)); });
}

// Read when the program thread finishes; it has to be set before then, or the application quits.
void QtWindowLayer::keep_windows_open() { keep_open_ = true; }

void QtWindowLayer::set_close_hook(std::function<void()> hook)
{
    run_on_gui_thread([&] { frame_->set_close_hook(std::move(hook)); });
}

void QtWindowLayer::end_program()
{
    // Queued to the application object, so the exit runs from the GUI event loop even when it is
    // called from the program thread.
    QMetaObject::invokeMethod(
        qApp, [] { QApplication::exit(0); }, Qt::QueuedConnection);
}

void QtWindowLayer::append_menu(std::string_view title)
{
    run_on_gui_thread([&] { frame_->menuBar()->addMenu(text(title)); });
}

void QtWindowLayer::append_menu_item(int menu_index, bool enabled, std::string_view title, MenuAction action)
{
    run_on_gui_thread([&] {
        const QList<QAction*> menus = frame_->menuBar()->actions();
        // menu_index counts the menu bar's actions in order. An index out of range, or an action
        // that has no menu, adds no item.
        if (menu_index < 0 || menu_index >= menus.size() || !menus[menu_index]->menu()) return;
        QAction* item = menus[menu_index]->menu()->addAction(text(title));
        item->setEnabled(enabled);
        if (!action.shortcut.empty()) item->setShortcut(QKeySequence(text(action.shortcut)));
        // The lambda keeps its own copy of the action for as long as the connection lasts. Because
        // the connection's context is frame_, it is cut when the frame goes.
        QObject::connect(item, &QAction::triggered, frame_.get(),
                         [this, action = std::move(action)] { run_menu_action(action); });
    });
}

void QtWindowLayer::run_menu_action(const MenuAction& action)
{
    // The allowed guard applies only to the built-in kinds, and an empty allowed function counts
    // as permission; a routine item runs without the guard.
    if (action.kind != MenuAction::Kind::routine && action.allowed && !action.allowed()) return;
    switch (action.kind) {
    case MenuAction::Kind::routine:
        if (action.routine) action.routine();
        return;
    case MenuAction::Kind::save_bitmap: save_bitmap_command(); return;
    case MenuAction::Kind::print: print_command(); return;
    // Exit closes the frame rather than quitting the application directly.
    case MenuAction::Kind::exit: frame_->close(); return;
    case MenuAction::Kind::nothing: return;
    }
}

bool QtWindowLayer::save_front_window_bitmap(const QString& path)
{
    const QImage image = canvas_image(front_unit());
    // A null image, as when no unit is in front, fails before any file is touched.
    return !image.isNull() && save_bitmap(image, path);
}

// A window of text records prints as a text document; a drawing, or a text
// window still empty, as its canvas.
bool QtWindowLayer::print_front_window(QPagedPaintDevice& printer)
{
    const int unit = front_unit();
    const UnitCanvas* target = canvas(unit);
    if (!target) return false;
    QStringList lines;
    for (const std::string& record : target->records())
        lines << QString::fromLatin1(record.data(), static_cast<qsizetype>(record.size()));
    if (lines.isEmpty()) return print_canvas(target->snapshot(), printer);
    const QMdiSubWindow* window = child_window(unit);
    // For a window titled "Results", the heading is "trialsim - Results"; it is just the program
    // name when the child window is gone.
    const QString heading = QString(program_name) + (window ? " - " + window->windowTitle() : QString());
    return print_text(lines, heading, record_font(), printer);
}

void QtWindowLayer::save_bitmap_command()
{
    const std::optional<std::string> path = choose_file({"Save as a bitmap file", "bmp", "Bitmap files (*.bmp)"});
    // An empty path is treated like a cancel: there is no write and no message.
    if (!path || path->empty()) return;
    if (!save_front_window_bitmap(QString::fromStdString(*path)))
        message_box("The bitmap file cannot be written.", "Save as a bitmap file", MessageIcon::stop);
}

void QtWindowLayer::print_command()
{
    // HighResolution gives the printer its device resolution, which print_canvas divides by 96 to
    // scale the canvas pixels.
    QPrinter printer(QPrinter::HighResolution);
    // A false return means the user cancelled, so nothing is printed and no message appears.
    if (!print_setup_(printer)) return;
    if (!print_front_window(printer))
        message_box("The window cannot be printed.", "Print simulation results", MessageIcon::stop);
}

// ---- Dialogs and services ------------------------------------------------------------

void QtWindowLayer::message_box(std::string_view line, std::string_view caption, MessageIcon icon)
{
    run_on_gui_thread([&] { run_message_box(frame_.get(), line, caption, icon, MessageButtons::ok); });
}

std::optional<std::string> QtWindowLayer::choose_file(const FileChoice& choice)
{
    std::optional<std::string> path;
    // The result is written into a local on the GUI thread, and reading it afterwards relies on
    // run_on_gui_thread having waited.
    run_on_gui_thread([&] { path = file_chooser_(choice); });
    return path;
}

std::optional<std::string> QtWindowLayer::ask_text(const TextRequest& request)
{
    // This local hides the text() helper, so the lambda converts with QString::fromStdString. A
    // cancel leaves nullopt, while an accepted empty answer gives an empty string.
    std::optional<std::string> text;
    run_on_gui_thread([&] {
        bool accepted = false;
        const QString answer = QInputDialog::getText(frame_.get(), QString::fromStdString(request.title),
                                                     QString::fromStdString(request.prompt), QLineEdit::Normal,
                                                     QString::fromStdString(request.initial), &accepted);
        if (accepted) text = answer.toStdString();
    });
    return text;
}

// Qt's beep has neither pitch nor length: the system's own sound stands in.
void QtWindowLayer::beep(int, int)
{
    // Queued to the application object, so the caller never waits for the GUI thread.
    QMetaObject::invokeMethod(
        qApp, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

// Sleeps the calling thread; on the GUI thread it would stop event handling for that whole time.
void QtWindowLayer::pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Only the latest figures matter: reports that come faster than the GUI
// thread shows them collapse into one.
void QtWindowLayer::show_progress(int done, int total)
{
    // The figures are stored before the flag is tested, so a post still pending shows the newest
    // pair. The flag is cleared before the frame reads them, so a later report posts again;
    // reports 1, 2 and 3 arriving together post once and show 3.
    progress_done_ = done;
    progress_total_ = total;
    if (progress_posted_.exchange(true)) return;
    QMetaObject::invokeMethod(
        frame_.get(),
        [this] {
            progress_posted_ = false;
            frame_->show_progress(progress_done_, progress_total_);
        },
        Qt::QueuedConnection);
}

void QtWindowLayer::end_progress()
{
    // Queued on the same object as the progress posts, so a pending progress update is handled
    // before the hide.
    QMetaObject::invokeMethod(
        frame_.get(), [this] { frame_->hide_progress(); }, Qt::QueuedConnection);
}

void QtWindowLayer::set_stop_routine(std::function<void()> routine)
{
    run_on_gui_thread([&] { frame_->set_stop_routine(std::move(routine)); });
}

void QtWindowLayer::start_program_thread(std::function<void()> routine)
{
    // The finished connection uses frame_ as its context, so the quit check runs on the GUI
    // thread.
    program_thread_.reset(QThread::create(std::move(routine)));
    QObject::connect(program_thread_.get(), &QThread::finished, frame_.get(), [this] {
        if (!keep_open_) QApplication::quit();
    });
    program_thread_->start(QThread::LowPriority); // one step below normal
}

} // namespace trialsim::qt
