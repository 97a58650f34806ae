/*
 * Tests the title screen's button hit test and drawing by comparing exact lists of items recorded
 * by the headless window layer. The helpers `line`, `fill` and `text` build expected items for the
 * title unit; `text` takes its extent from the headless text-width model and the font height.
 * `bevel` builds the eight lines around a face for a given pair of light and dark colours. These
 * lists are shared by the tests for whole buttons, pressed bevels, labels and the completion mark.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop_units.h"
#include "app/title_buttons.h"
#include "app/title_drawing.h"
#include "platform/headless/headless_window_layer.h"

namespace trialsim {
namespace {

using Kind = DrawnItem::Kind;

DrawnItem line(int colour, int x1, int y1, int x2, int y2)
{
    // The last two members, the shown text and the font, are empty for shapes.
    return {Kind::line, title_unit, colour, x1, y1, x2, y2, {}, {}};
}

DrawnItem fill(int colour, int x1, int y1, int x2, int y2)
{
    return {Kind::fill_rectangle, title_unit, colour, x1, y1, x2, y2, {}, {}};
}

// A text as the headless layer records it: top-left corner and extent under
// its measuring model (half the height per character, one more when bold).
DrawnItem text(int colour, std::string_view font, int x, int y, std::string_view shown)
{
    // Dereferenced without a check, so every font string used in these tests must parse.
    const FontRequest request = *parse_font_request(font);
    return {Kind::text,         title_unit,         colour,           x, y, x + headless_text_width(request, shown),
            y + request.height, std::string(shown), std::string(font)};
}

// ---- Hit test ----------------------------------------------------------------

struct HitCase {
    const char* where;
    int dx; // offset from the face's left edge (negative) or right edge (positive)
    int dy; // offset from the face's top edge (negative) or bottom edge (positive)
    bool hit;
};

// The face widened by exactly three pixels on every side is the target.
constexpr HitCase hit_cases[] = {
    {"three left", -3, 0, true},        {"four left", -4, 0, false},        {"three right", 3, 0, true},
    {"four right", 4, 0, false},        {"three above", 0, -3, true},       {"four above", 0, -4, false},
    {"three below", 0, 3, true},        {"four below", 0, 4, false},        {"outer corner", -3, -3, true},
    {"past the corner", -4, -3, false}, {"lower right corner", 3, 3, true}, {"past lower right", 3, 4, false},
};

TEST(HitTest, FaceWidenedByThreePixelsOnEverySide)
{
    for (int k = 1; k <= title_button_count; ++k) {
        const ButtonRect& face = title_button(k).face;
        for (const HitCase& c : hit_cases) {
            // An offset of zero or less is measured from the left edge, a positive one from the
            // right edge. For example, dx 3 gives face.x + width + 3, and dx -4 gives face.x - 4;
            // dx 0 tests at the left edge.
            const int x = c.dx <= 0 ? face.x + c.dx : face.x + face.width + c.dx;
            const int y = c.dy <= 0 ? face.y + c.dy : face.y + face.height + c.dy;
            // A fresh state for each case, so a hit recorded by one case cannot stand in for what
            // a later miss writes.
            ControlState control;
            EXPECT_EQ(hit_test_buttons(control, x, y), c.hit) << "button " << k << ", " << c.where;
            // A hit records the button's number with its face; a miss must leave the default,
            // empty command.
            const PendingCommand expected = c.hit ? PendingCommand{k, face} : PendingCommand{};
            EXPECT_EQ(pending_command(control), expected) << "button " << k << ", " << c.where;
        }
    }
}

TEST(HitTest, MissWritesNothing)
{
    ControlState control;
    // Records command 5 first, so the test can show that a miss at (10, 10) leaves an earlier
    // command in place.
    record_command(control, {5, title_button(5).face});
    EXPECT_FALSE(hit_test_buttons(control, 10, 10));
    EXPECT_EQ(pending_command(control), (PendingCommand{5, title_button(5).face}));
}

// ---- Drawing -------------------------------------------------------------------

TEST(TitleDrawing, CentringTruncatesTowardsZero)
{
    EXPECT_EQ(centred_x(580, 497), 41);
    // (580 - 601) / 2 is -21 / 2, which truncates to -10; flooring would give -11.
    EXPECT_EQ(centred_x(580, 601), -10); // -21 / 2: a wide text is clipped on the left
    EXPECT_EQ(centred_x(580, 580), 0);
}

TEST(TitleDrawing, FiveLinesCentredIn580Pixels)
{
    HeadlessWindowLayer windows;
    // The first title line is given with trailing blanks; the expected text has them trimmed. The
    // expected top of the first line, 16, equals the value passed here.
    draw_title_screen(windows, "A Simulation Program for Design   ", 16);
    auto centred = [](int colour, std::string_view font, int top, std::string_view shown) {
        const int width = headless_text_width(*parse_font_request(font), shown);
        // Centred with integer division on the 580-pixel width, the same rule that `centred_x`
        // uses.
        return text(colour, font, (580 - width) / 2, top, shown);
    };
    const std::vector<DrawnItem> expected{
        centred(14, "t'Times New Roman'h32i", 16, "A Simulation Program for Design"),
        centred(14, "t'Times New Roman'h32i", 46, "and Analysis of Clinical Trials"),
        centred(4, "t'Arial'h25i", 96, credit_line),
        centred(9, "t'Arial'h18be", 168, "Click the following buttons to enter/modify the input:"),
        centred(9, "t'Arial'h18be", 318, "Click here for simulation"),
    };
    EXPECT_EQ(windows.drawing(), expected);
}

std::vector<DrawnItem> bevel(const ButtonRect& f, int light, int dark)
{
    // The two light lines lie on the left and top, 1 and 2 pixels out from the face; the two dark
    // lines lie on the bottom and right. A raised bevel passes light 15 and dark 8.
    const int x = f.x, y = f.y, w = f.width, h = f.height;
    return {line(light, x - 1, y - 1, x - 1, y + h),
            line(light, x - 1, y - 1, x + w, y - 1),
            line(light, x - 2, y - 2, x - 2, y + h + 1),
            line(light, x - 2, y - 2, x + w + 1, y - 2),
            line(dark, x - 1, y + h + 1, x + w, y + h + 1),
            line(dark, x - 2, y + h + 2, x + w, y + h + 2),
            line(dark, x + w + 1, y - 1, x + w + 1, y + h + 2),
            line(dark, x + w + 2, y - 2, x + w + 2, y + h + 2)};
}

// Face, raised bevel, outline with cut corners, label centred on the face.
TEST(TitleDrawing, WholeButtonOfEveryEntry)
{
    for (int k = 1; k <= title_button_count; ++k) {
        const TitleButton& button = title_button(k);
        const ButtonRect& f = button.face;
        const int x = f.x, y = f.y, w = f.width, h = f.height;
        // The face is filled with colour 7 first, then the raised bevel is drawn.
        std::vector<DrawnItem> expected{fill(7, x, y, x + w, y + h)};
        for (const DrawnItem& item : bevel(f, 15, 8)) expected.push_back(item);
        // The outline is drawn in colour 0, 3 pixels out. Each side stops 2 pixels short of the
        // outer corner, so the corners are cut.
        for (const DrawnItem& item :
             {line(0, x - 2, y - 3, x + w + 2, y - 3), line(0, x - 3, y - 2, x - 3, y + h + 2),
              line(0, x - 2, y + h + 3, x + w + 2, y + h + 3), line(0, x + w + 3, y - 2, x + w + 3, y + h + 2)})
            expected.push_back(item);
        // The face is filled a second time after the outline, just before the label.
        expected.push_back(fill(7, x, y, x + w, y + h));
        const int label_width = headless_text_width(*parse_font_request(label_font), button.label);
        // The label's x is the face centre minus half its width, both halved with integer
        // division; the label sits one pixel below the face's top.
        expected.push_back(text(0, label_font, x + w / 2 - label_width / 2, y + 1, button.label));

        HeadlessWindowLayer windows;
        draw_button(windows, button);
        EXPECT_EQ(windows.drawing(), expected) << "button " << k;
    }
}

TEST(TitleDrawing, PressedBevelSwapsLightAndDark)
{
    HeadlessWindowLayer windows;
    const ButtonRect& face = title_button(7).face;
    draw_bevel(windows, face, BevelState::pressed);
    // Same lines as the raised bevel, with the colours swapped: dark 8 on the left and top, light
    // 15 on the bottom and right.
    EXPECT_EQ(windows.drawing(), bevel(face, 8, 15));
}

TEST(TitleDrawing, LabelLosesItsTrailingBlanks)
{
    HeadlessWindowLayer windows;
    const ButtonRect& face = title_button(8).face; // x 238, width 100: centre 288
    draw_button_label(windows, face, "Processing...   ");
    const auto drawn = windows.drawing();
    // Two items: the face fill, then the label.
    ASSERT_EQ(drawn.size(), 2u);
    // 13 characters of 8 pixels (Arial 14 bold in the headless model): 288 - 52.
    EXPECT_EQ(drawn[1], text(0, label_font, 236, 201, "Processing..."));
}

TEST(TitleDrawing, CompletionMarkAndItsClearing)
{
    const ButtonRect& face = title_button(4).face; // 56, 280, 122 x 16
    HeadlessWindowLayer windows;
    draw_completion_mark(windows, face);
    clear_completion_mark(windows, face);
    // The mark sits in a 12-pixel box from x 36 to 48, left of the face at x 56. It is drawn in
    // colour 14 on a colour 8 fill; clearing fills the box again and writes a blank in colour 8.
    const std::vector<DrawnItem> expected{fill(8, 36, 280, 48, 296), text(14, label_font, 40, 281, "\xA9"),
                                          fill(8, 36, 280, 48, 296), text(8, label_font, 40, 281, " ")};
    EXPECT_EQ(windows.drawing(), expected);
}

} // namespace
} // namespace trialsim
