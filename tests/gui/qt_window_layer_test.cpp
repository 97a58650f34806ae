// The windowing layer on Qt (offscreen): pixel-exact canvas drawing, labels
// centred with the real fonts, keys and mouse events as the program sees
// them, the progress line, canvas sizes, and the settings store.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QFontInfo>
#include <QInputDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>

#include <limits>
#include <memory>
#include <vector>

#include "app/desktop_units.h"
#include "app/menus.h"
#include "app/window_arrangement.h"
#include "app/title_buttons.h"
#include "app/title_drawing.h"
#include "app/title_input.h"
#include "app/window_settings.h"
#include "platform/qt/qt_font_matching.h"
#include "platform/qt/qt_frame_window.h"
#include "platform/qt/qt_settings_store.h"
#include "platform/qt/qt_text_printing.h"
#include "platform/qt/qt_unit_view.h"
#include "platform/qt/qt_window_layer.h"
#include "platform/window_palette.h"

namespace trialsim {
namespace {

// One QApplication for all tests, ended when they are over rather than in an
// exit handler, where Qt's own globals may already be gone.
class ApplicationEnvironment final : public ::testing::Environment {
public:
    // Builds the QApplication on first use, so it exists before any fixture member that needs it;
    // argc_ and argv_ are members because QApplication keeps references to them for its whole
    // life.
    QApplication& application()
    {
        if (!instance_) instance_ = std::make_unique<QApplication>(argc_, argv_);
        return *instance_;
    }
    // Runs once after every test has finished, so the QApplication is destroyed while Qt's own
    // globals still exist.
    void TearDown() override { instance_.reset(); }

private:
    int argc_ = 1;
    // The 22 bytes hold the 21 letters of the name plus its terminating NUL; the array is writable
    // because argv must be char*.
    char name_[22] = "qt_window_layer_tests";
    // argv is terminated by a null pointer, as main's argv is.
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> instance_;
};

// Registered during static initialisation, before main runs the tests; Google Test takes ownership
// of the environment and deletes it itself.
ApplicationEnvironment* const environment =
    static_cast<ApplicationEnvironment*>(::testing::AddGlobalTestEnvironment(new ApplicationEnvironment));

QApplication& application() { return environment->application(); }

// Runs the event loop five times rather than once, because handling one event can post further
// events such as show, resize and layout events.
void settle()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Turns a palette index into the opaque QRgb that canvas pixels are compared against, so tests
// need no colour values of their own.
QRgb palette_rgb(int colour)
{
    const PaletteColour c = palette_colour(colour);
    return qRgb(c.red, c.green, c.blue);
}

class QtWindows : public ::testing::Test {
protected:
    // Declared before windows, so member initialisation in declaration order creates the
    // QApplication before the window layer is built.
    QApplication& app = application();
    qt::QtWindowLayer windows;

    // Every test starts with the frame shown and the title window open, so title_unit always has a
    // canvas to draw on and read back.
    void SetUp() override
    {
        windows.show_frame();
        windows.open_window(title_unit, "title");
    }

    // Takes a snapshot, so it must be called after the drawing it checks.
    QImage canvas() const { return windows.canvas_image(title_unit); }
};

// The frame at its place and size, fixed, without a maximize box, with its
// menu bar; the title window without decorations at (-1, -1), 600 x 500.
TEST_F(QtWindows, FrameAndTitleWindowAreArranged)
{
    // Three do-nothing callbacks and four empty ones; the test checks only the menus' titles and
    // the shortcuts of the File entries.
    install_menus(windows, {[] {}, [] {}, [] {}, {}, {}, {}, {}});
    windows.open_window(output_unit, "output");
    // Called once both windows are open; settle then lets the frame and child window geometries
    // take effect before they are read.
    arrange_windows(windows);
    settle();

    QMainWindow& frame = windows.frame();
    EXPECT_EQ(frame.size(), QSize(580, 450));
    // A minimum size equal to the maximum size means the frame cannot be resized.
    EXPECT_EQ(frame.minimumSize(), frame.maximumSize());
    EXPECT_FALSE(frame.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(frame.windowTitle().toStdString(), frame_caption);
    QStringList menus;
    for (QAction* menu : frame.menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&View", "&Design", "&Run", "&Help"}));
    const QList<QAction*> file = frame.menuBar()->actions().front()->menu()->actions();
    // Asserted rather than expected, so the indexing at 4 and 6 below never runs past the list.
    ASSERT_EQ(file.size(), 7);
    EXPECT_EQ(file[4]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(file[6]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    const QMdiSubWindow* title = windows.child_window(title_unit);
    EXPECT_EQ(title->geometry(), QRect(-1, -1, 600, 500));
    EXPECT_TRUE(title->windowFlags() & Qt::FramelessWindowHint);
}

// Rectangles include both corners; lines include both ends, and nothing more.
TEST_F(QtWindows, RectanglesAndLinesArePixelExact)
{
    windows.set_colour(title_unit, 12);
    // The corners (12, 11) and (10, 10) are given in reverse order; the set pixels should span x
    // 10 to 12 and y 10 to 11.
    windows.fill_rectangle(title_unit, 12, 11, 10, 10); // corners in either order
    windows.move_to(title_unit, 20, 30);
    windows.line_to(title_unit, 25, 30);
    // A diagonal from (40, 40) to (43, 43): its end pixel (43, 43) must be set, while (44, 44)
    // beyond it and (41, 40) beside it must stay clear.
    windows.move_to(title_unit, 40, 40);
    windows.line_to(title_unit, 43, 43);
    const QImage image = canvas();
    const QRgb red = palette_rgb(12);
    struct Pixel {
        int x, y;
        bool set;
    };
    const Pixel pixels[] = {{10, 10, true}, {12, 11, true}, {13, 10, false}, {10, 12, false}, {9, 10, false},
                            {20, 30, true}, {25, 30, true}, {26, 30, false}, {19, 30, false}, {20, 31, false},
                            {40, 40, true}, {42, 42, true}, {43, 43, true},  {44, 44, false}, {41, 40, false}};
    // The message prints the coordinates, so a failure shows which pixel broke the rule.
    for (const Pixel& p : pixels) EXPECT_EQ(image.pixel(p.x, p.y) == red, p.set) << p.x << "," << p.y;
}

// The ink of every label that fits its face lies inside the face and is
// centred on it within a pixel or two (the glyphs' own side bearings).
TEST_F(QtWindows, LabelsAreCentredOnTheirFacesWithTheRealFonts)
{
    // A gray background keeps the face lighter than the ink threshold below, so only the label's
    // glyphs count as ink.
    windows.set_background_colour(title_unit, colour_gray);
    windows.clear(title_unit);
    for (int k = 1; k <= title_button_count; ++k) {
        const TitleButton& button = title_button(k);
        const ButtonRect& f = button.face;
        draw_button(windows, button);
        // The label font is selected after draw_button, so text_width measures the label exactly
        // as it was drawn.
        windows.select_font(title_unit, label_font);
        if (windows.text_width(title_unit, button.label) > f.width) continue; // spills onto the bevel

        const QImage image = canvas();
        // The bounds start inverted (left at the right edge, right at the left edge), so any ink
        // pixel pulls them inward; with no ink, left stays greater than right and the assertion
        // below fails.
        int left = f.x + f.width, right = f.x, top = f.y + f.height, bottom = f.y;
        // The loops include both edges of the face, matching rectangles that include both corners.
        for (int y = f.y; y <= f.y + f.height; ++y)
            for (int x = f.x; x <= f.x + f.width; ++x)
                if (qGray(image.pixel(x, y)) < 96) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_LE(left, right) << "no ink on button " << k;
        // Example: a face at x 100 with width 80 has its centre at 140; ink from 128 to 151 has
        // its centre at 139.5, which is within 2.
        const double ink_centre = (left + right) / 2.0;
        EXPECT_NEAR(ink_centre, f.x + f.width / 2.0, 2.0) << "button " << k;
        // No ink may touch the face's top row.
        EXPECT_GE(top, f.y + 1) << "button " << k;
        EXPECT_LE(bottom, f.y + f.height) << "button " << k;
    }
}

// A font request's height is the character cell: ascent plus descent fit it.
TEST_F(QtWindows, FontHeightIsTheCellHeight)
{
    for (const std::string_view request : {title_font, credit_font, prompt_font, label_font}) {
        // Dereferenced without a check, so every named request must parse.
        const FontRequest font = *parse_font_request(request);
        const QFontMetrics metrics(qt::match_font(font));
        // QFontMetrics::height() is ascent plus descent; a request of 16, for example, passes with
        // any height from 13 to 16.
        EXPECT_LE(metrics.height(), font.height) << request;
        EXPECT_GE(metrics.height(), font.height - 3) << request;
    }
}

TEST_F(QtWindows, KeysOfTheTitleWindowBecomeClicksOnItsButtons)
{
    struct Event {
        MouseEvent event;
        int x, y;
    };
    std::vector<Event> events;
    // Records only the event kind and the position; the unit and the third integer are ignored.
    windows.set_mouse_handler(title_unit, title_mouse_events, [&](int, MouseEvent event, int, int x, int y) {
        events.push_back({event, x, y});
    });
    windows.set_key_filter(title_unit, title_key_filter());
    qt::UnitView& view = *windows.view(title_unit);

    // The text "3" selects button 3; a release, an auto-repeated press and Return follow.
    QKeyEvent press3(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
    QKeyEvent release3(QEvent::KeyRelease, Qt::Key_3, Qt::NoModifier, "3");
    QKeyEvent repeat3(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3", true);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    for (QKeyEvent* key : {&press3, &release3, &repeat3, &enter}) QApplication::sendEvent(&view, key);

    const ButtonRect& b3 = title_button(3).face;
    const ButtonRect& b7 = title_button(simulation_command).face;
    // Three events for four keys: the auto-repeated press adds nothing, and Return adds only a
    // press, because no release is sent for it.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].event, MouseEvent::left_down);
    // The click lands at the face's centre with integer division; for example, x 40 and width 81
    // give 80.
    EXPECT_EQ(events[0].x, b3.x + b3.width / 2);
    EXPECT_EQ(events[0].y, b3.y + b3.height / 2);
    EXPECT_EQ(events[1].event, MouseEvent::left_up);
    EXPECT_EQ(events[2].event, MouseEvent::left_down);
    EXPECT_EQ(events[2].x, b7.x + b7.width / 2);
}

// Sends only a press with no text; the shortcuts tested below react to the press alone.
void send_key(QWidget& target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&target, &event);
}

// The output window's report: whole lines are selected by dragging, Shift+click
// and Ctrl+A, and Ctrl+C copies them without the record's leading blank. A new
// report (the canvas cleared) forgets the old selection.
TEST_F(QtWindows, ReportLinesAreSelectedAndCopied)
{
    windows.open_window(output_unit, "output");
    // Each record starts with a blank, which copying must drop; the two spaces inside " beta  x"
    // must survive.
    for (const char* line : {" alpha", " beta  x", " gamma"}) windows.write_record(output_unit, line);
    settle();
    qt::UnitView& view = *windows.view(output_unit);
    // Rows are one line of the record font high, so y = 2 * row + 2 falls in the third line, row +
    // 2 in the second and 2 in the first.
    const int row = QFontMetrics(qt::record_font()).height();
    const auto mouse = [&](QEvent::Type type, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint at(20, y);
        // Qt reports no button held after a release, and the left button held during a press or a
        // move.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, held, modifiers);
        QApplication::sendEvent(&view, &event);
    };
    QClipboard& clipboard = *QApplication::clipboard();

    // A drag upward from the third line to the second selects both whole lines, whatever the
    // direction of the drag.
    mouse(QEvent::MouseButtonPress, 2 * row + 2);
    mouse(QEvent::MouseMove, row + 2);
    mouse(QEvent::MouseButtonRelease, row + 2);
    send_key(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text(), "beta  x\ngamma\n");

    // A plain click sets the anchor on the first line, and the Shift+click on the second line
    // extends the selection from it.
    mouse(QEvent::MouseButtonPress, 2);
    mouse(QEvent::MouseButtonRelease, 2);
    mouse(QEvent::MouseButtonPress, row + 2, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, row + 2, Qt::ShiftModifier);
    EXPECT_EQ(view.selected_text(), "alpha\nbeta  x\n");

    send_key(view, Qt::Key_A, Qt::ControlModifier);
    send_key(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text(), "alpha\nbeta  x\ngamma\n");

    // Clearing the canvas starts a new report, so the earlier Ctrl+A selection must not survive
    // into it.
    windows.clear(output_unit);
    windows.write_record(output_unit, " delta");
    EXPECT_EQ(view.selected_text(), "");
}

// The title window keeps its mouse for its buttons: a press there selects nothing.
TEST_F(QtWindows, WindowWithAMouseHandlerSelectsNothing)
{
    windows.set_mouse_handler(title_unit, title_mouse_events, [](int, MouseEvent, int, int, int) {});
    // The title window holds a record, so an empty selection after Ctrl+A comes from the mouse
    // handler and not from a lack of text.
    windows.write_record(title_unit, " text");
    qt::UnitView& view = *windows.view(title_unit);
    send_key(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.selected_text(), "");
}

// Page Up/Down scroll a page, Ctrl+Home and Ctrl+End go to the top and the end.
TEST_F(QtWindows, ReportScrollsWithTheKeyboard)
{
    windows.open_window(output_unit, "output");
    // Four hundred lines; the assertion below checks that they make the report longer than two
    // pages, so each key's effect can be told apart.
    for (int i = 0; i < 400; ++i) windows.write_record(output_unit, " line");
    settle();
    qt::UnitView& view = *windows.view(output_unit);
    // The output view sits in a QScrollArea that is the sub-window's widget; its vertical bar's
    // value is the scroll position.
    QScrollBar& bar = *qobject_cast<QScrollArea*>(windows.child_window(output_unit)->widget())->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 2 * bar.pageStep());

    // Goes to the end first, so Page Up has room to move a full page up.
    send_key(view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar.value(), bar.maximum());
    send_key(view, Qt::Key_PageUp);
    EXPECT_EQ(bar.value(), bar.maximum() - bar.pageStep());
    send_key(view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar.value(), 0);
    // After Ctrl+Home the bar is at 0, so one Page Down leaves it exactly one page step down.
    send_key(view, Qt::Key_PageDown);
    EXPECT_EQ(bar.value(), bar.pageStep());
}

TEST_F(QtWindows, MouseEventsArriveInCanvasPixels)
{
    std::vector<std::pair<MouseEvent, QPoint>> events;
    windows.set_mouse_handler(title_unit, title_mouse_events, [&](int unit, MouseEvent event, int, int x, int y) {
        EXPECT_EQ(unit, title_unit);
        events.emplace_back(event, QPoint(x, y));
    });
    qt::UnitView& view = *windows.view(title_unit);
    // The same point is used for every event; arriving unchanged shows that view coordinates are
    // canvas pixels.
    const QPoint at(57, 241);
    const auto send = [&](QEvent::Type type, Qt::MouseButton button) {
        QMouseEvent event(type, at, view.mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton);
    send(QEvent::MouseButtonPress, Qt::RightButton);
    // Qt delivers a double-click event in place of the second press, and it must map to
    // right_double_click.
    send(QEvent::MouseButtonDblClick, Qt::RightButton);
    const std::vector<std::pair<MouseEvent, QPoint>> expected{{MouseEvent::left_down, at},
                                                              {MouseEvent::left_up, at},
                                                              {MouseEvent::right_down, at},
                                                              {MouseEvent::right_double_click, at}};
    EXPECT_EQ(events, expected);
}

TEST_F(QtWindows, ProgressLineShowsDuringARunOnly)
{
    QStatusBar* status = windows.frame().statusBar();
    EXPECT_FALSE(status->isVisible());
    windows.show_progress(3, 10);
    // Both calls come before any event processing, and the label must show the later figures.
    windows.show_progress(4, 10); // the later figures win
    settle();
    EXPECT_TRUE(status->isVisible());
    const auto labels = status->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    // Reads the first QLabel in the status bar as the progress text.
    EXPECT_EQ(labels.front()->text(), "Simulating: 4 of 10 replicates");
    windows.end_progress();
    settle();
    EXPECT_FALSE(status->isVisible());
}

// Stop beside the progress line, or Escape in any window of the frame, calls
// the stop routine once per run; without the progress line neither does.
TEST_F(QtWindows, StopButtonAndEscapeStopARunOnce)
{
    int stops = 0;
    windows.set_stop_routine([&] { ++stops; });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QPushButton& stop = windows.frame().stop_button();
    // Escape goes to the title view, not to the frame, and the same event object is reused for
    // every press.
    const auto press_escape = [&] { QApplication::sendEvent(windows.view(title_unit), &escape); };

    // No run is in progress yet, so Escape must not call the stop routine.
    press_escape();
    EXPECT_EQ(stops, 0);

    windows.show_progress(1, 10);
    settle();
    EXPECT_TRUE(stop.isVisible());
    EXPECT_TRUE(stop.isEnabled());
    // The click calls the routine once and disables the button, so neither a later Escape nor
    // further progress in the same run can stop it again.
    stop.click();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(stop.isEnabled());
    press_escape();
    windows.show_progress(2, 10);
    settle();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(stop.isEnabled()) << "a stop already taken";
    windows.end_progress();
    settle();

    // The end of the previous run re-arms the stop, so Escape works once more.
    windows.show_progress(1, 10); // the next run
    settle();
    press_escape();
    EXPECT_EQ(stops, 2);
    windows.end_progress();
    settle();
    // After end_progress, Escape is ignored again.
    press_escape();
    EXPECT_EQ(stops, 2);
}

// Text columns and rows size the canvas; records beyond the rows grow it;
// a canvas too large to hold is refused.
// The user's answer in the input dialog, typed over the initial text and
// confirmed, or the dialog cancelled.
TEST_F(QtWindows, TextRequestIsAnsweredInAnInputDialog)
{
    // The third field is the dialog's initial text, compared with what the dialog shows.
    const TextRequest request{"Power Curve", "Key and range:", "accrual_rate=200:400:50"};
    QString shown;
    // Runs once ask_text's modal dialog is spinning its own event loop; an assertion failure
    // inside the lambda only ends the lambda.
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->textValue();
        dialog->setTextValue("seed=1:3:1");
        dialog->accept();
    });
    // An accepted dialog returns the text typed over the initial value.
    EXPECT_EQ(windows.ask_text(request), std::optional<std::string>("seed=1:3:1"));
    EXPECT_EQ(shown.toStdString(), request.initial);

    // A rejected dialog makes ask_text return nullopt.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    EXPECT_EQ(windows.ask_text(request), std::nullopt);
}

TEST_F(QtWindows, CanvasFollowsTheTextGridAndGrowsForRecords)
{
    windows.open_window(output_unit, "output");
    WindowConfig config;
    config.text_columns = 120;
    config.text_rows = 20;
    // configure returns whether the requested grid was accepted.
    ASSERT_TRUE(windows.configure(output_unit, config));
    const QFontMetrics metrics(qt::record_font());
    const QSize grid = windows.canvas_image(output_unit).size();
    // The height is exactly rows times the record font's line height, while the width need only
    // reach columns times the advance of 'M'.
    EXPECT_EQ(grid.height(), 20 * metrics.height());
    EXPECT_GE(grid.width(), 120 * metrics.horizontalAdvance('M'));

    for (int i = 0; i < 30; ++i) windows.write_record(output_unit, " line");
    // Thirty records on a twenty-row grid grow the canvas to thirty rows.
    EXPECT_EQ(windows.canvas_image(output_unit).height(), 30 * metrics.height());

    // A grid of 100000 rows must be refused, with configure returning false.
    config.text_rows = 100000;
    EXPECT_FALSE(windows.configure(output_unit, config));
}

// ---- Printing -------------------------------------------------------------------

// A paint device that records the texts drawn on it, and counts the images.
class TextRecorder final : public QPaintEngine {
public:
    struct Text {
        QPointF at;
        QString text;
        QFont font;
    };
    std::vector<Text> texts;
    int images = 0;

    // Claims every feature, so QPainter hands text items and images straight to this engine
    // instead of emulating them.
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    // Pixmaps and images are counted together, so any picture on a text page shows up.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++images; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { ++images; }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        // Keeps the baseline position, the string and the font of each text item in the order
        // drawn.
        texts.push_back({at, item.text(), item.font()});
    }
    void drawPath(const QPainterPath&) override {}
    void drawLines(const QLineF*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }
};

// A letter-size page at 600 dots per inch.
class RecordingDevice final : public QPaintDevice {
public:
    // Mutable because paintEngine() is const yet must hand out a pointer the painter can write
    // through.
    mutable TextRecorder engine;
    QPaintEngine* paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        // Eight by eleven inches at 600 dots per inch gives a page of 4800 x 6600 device pixels.
        case PdmWidth: return 8 * 600;
        case PdmHeight: return 11 * 600;
        case PdmWidthMM: return 203;
        case PdmHeightMM: return 279;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 600;
        case PdmDepth: return 32;
        case PdmNumColors: return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio: return 1;
        // With a device pixel ratio of 1, the scaled ratio is just the scale factor itself.
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }
};

// Numbers the lines from 1 to count, each with a leading blank like an output record.
QStringList numbered_lines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QString(" line %1 of the report").arg(i);
    return lines;
}

class TextPrinting : public ::testing::Test {
protected:
    QApplication& app = application(); // fonts need it
};

// Every page: the heading and "Page n of m" on one line, then its share of
// the lines, in order and one under the other, all in the fixed-pitch face.
TEST_F(TextPrinting, PagesCarryTheirHeaderAndTheirShareOfTheLines)
{
    RecordingDevice device;
    const QRectF page(0, 0, device.width(), device.height());
    const QStringList lines = numbered_lines(150);
    const qt::TextPages pages = qt::lay_out_text_pages(device, page, lines, qt::record_font());
    ASSERT_GE(pages.page_count, 2);
    // The page count is the line count divided by the lines per page, rounded up; for example, 60
    // lines per page give (150 + 59) / 60 = 3 pages.
    EXPECT_EQ(pages.page_count, (150 + pages.lines_per_page - 1) / pages.lines_per_page);
    EXPECT_DOUBLE_EQ(pages.font.pointSizeF(), 10.0);

    for (int index = 0; index < pages.page_count; ++index) {
        // The recording is cleared before each page, so each page's texts are counted on their
        // own.
        device.engine.texts.clear();
        QPainter painter(&device);
        qt::paint_text_page(painter, pages, lines, "trialsim - Simulation Output Report", index);
        painter.end();
        const auto& texts = device.engine.texts;
        const int first = index * pages.lines_per_page;
        // The last page shows only the remainder; with 60 lines per page, that is 150 - 120 = 30.
        const int shown = std::min(pages.lines_per_page, 150 - first);
        // Two header texts, the heading and the page number, come before the page's lines.
        ASSERT_EQ(static_cast<int>(texts.size()), 2 + shown) << "page " << index + 1;
        EXPECT_EQ(texts[0].text, "trialsim - Simulation Output Report");
        EXPECT_EQ(texts[1].text, QString("Page %1 of %2").arg(index + 1).arg(pages.page_count));
        // The heading and the page number share one baseline, with the number in the right half of
        // the page.
        EXPECT_EQ(texts[0].at.y(), texts[1].at.y());
        EXPECT_GT(texts[1].at.x(), page.width() / 2);
        for (int i = 0; i < shown; ++i) {
            const auto& line = texts[static_cast<std::size_t>(2 + i)];
            EXPECT_EQ(line.text, lines[first + i]);
            EXPECT_EQ(line.at.x(), page.left());
            // Each line's baseline lies below the text before it; for the first line, that is the
            // page number.
            EXPECT_GT(line.at.y(), texts[static_cast<std::size_t>(1 + i)].at.y());
            EXPECT_TRUE(QFontInfo(line.font).fixedPitch());
        }
        EXPECT_EQ(device.engine.images, 0);
    }
}

// A line wider than the page at 10 points takes a smaller size, at which it fits.
TEST_F(TextPrinting, WideLinesShrinkTheTextToThePageWidth)
{
    RecordingDevice device;
    const QRectF page(0, 0, device.width(), device.height());
    // Three hundred letters x cannot fit the page width at 10 points.
    const QStringList lines{" short", QString(300, u'x')};
    const qt::TextPages pages = qt::lay_out_text_pages(device, page, lines, qt::record_font());
    EXPECT_LT(pages.font.pointSizeF(), 10.0);
    // Measured against the device, so at 600 dpi and in the same units as the page rectangle.
    EXPECT_LE(QFontMetricsF(pages.font, &device).horizontalAdvance(lines[1]), page.width());
}

std::string pdf_of(qt::QtWindowLayer& windows, const QString& path)
{
    {
        // The writer lives in an inner scope, so it is destroyed before the file is opened and
        // read.
        QPdfWriter writer(path);
        EXPECT_TRUE(windows.print_front_window(writer));
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

int count_of(const std::string& text, const std::string& part)
{
    int count = 0;
    // The search resumes one character past each match, so overlapping occurrences are counted
    // too.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The output window prints its records as text (fonts, no picture) on as
// many pages as they need; the title window, a drawing, prints as a picture.
TEST_F(QtWindows, TextWindowPrintsAsTextPagesAndADrawingAsAPicture)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    windows.open_window(output_unit, "Simulation Output Report");
    for (const QString& line : numbered_lines(150)) windows.write_record(output_unit, line.toStdString());
    windows.focus(output_unit);
    settle();
    const std::string text = pdf_of(windows, directory.path() + "/report.pdf");
    EXPECT_EQ(text.substr(0, 5), "%PDF-");
    // "/Type /Page" is also a prefix of "/Type /Pages", so the page-tree entries are subtracted to
    // leave the pages themselves.
    EXPECT_GE(count_of(text, "/Type /Page") - count_of(text, "/Type /Pages"), 2);
    // An embedded font file and no image show that the report was printed as text.
    EXPECT_GE(count_of(text, "/FontFile"), 1);
    EXPECT_EQ(count_of(text, "/Subtype /Image"), 0);

    // The front window decides what is printed, so focusing the title window switches printing to
    // the picture path.
    windows.focus(title_unit);
    settle();
    const std::string picture = pdf_of(windows, directory.path() + "/title.pdf");
    EXPECT_GE(count_of(picture, "/Subtype /Image"), 1);
}

class QtSettings : public ::testing::Test {
protected:
    QApplication& app = application();
    QTemporaryDir directory;

    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        // Points user-scope native settings at the temporary directory before any store is made,
        // so tests never touch real settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, directory.path());
    }

    // The file the settings store is expected to write into the temporary directory.
    QString file() const { return directory.path() + "/trialsim/windowing-layer.conf"; }
};

TEST_F(QtSettings, ClosingTwiceLeavesTheSameContent)
{
    qt::QtSettingsStore store;
    store_window_settings(store);
    QFile first(file());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray once = first.readAll();
    first.close();
    // Writing a second time must leave the file byte for byte the same.
    store_window_settings(store);
    QFile second(file());
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), once);

    // Reads the same file back: Messages must be 0, TrialSim the only group, and Class its only
    // key.
    QSettings settings(QSettings::UserScope, "trialsim", "windowing-layer");
    EXPECT_EQ(settings.value("Messages").toUInt(), 0u);
    EXPECT_EQ(settings.childGroups(), QStringList{"TrialSim"});
    settings.beginGroup("TrialSim");
    EXPECT_EQ(settings.childKeys(), QStringList{"Class"});
}

// A store that cannot be written refuses quietly; closing goes on.
TEST_F(QtSettings, UnwritableStoreIsRefusedQuietly)
{
    // A directory stands where the file should be, so every write to the store must fail.
    ASSERT_TRUE(QDir().mkpath(file())); // a folder where the file should be
    qt::QtSettingsStore store;
    // The failed write returns false; the calls after it show that closing still goes on and
    // nothing replaces the directory.
    EXPECT_FALSE(store.create_group("", settings_class_text));
    store_window_settings(store);
    EXPECT_TRUE(QFileInfo(file()).isDir());
}

} // namespace
} // namespace trialsim
