/*
 * Draws the title window through the layer's title unit: centred title lines, buttons built from
 * face, bevel, outline and label, and the completion mark boxes left of the faces. Each helper
 * sets its own colour and font before drawing, since the unit keeps whichever was set last.
 */
#include "app/title_drawing.h"

#include "app/desktop_units.h"
#include "app/title_buttons.h"
#include "platform/window_layer.h"

namespace trialsim {
namespace {

constexpr int unit = title_unit;

// An all-blank text becomes empty rather than one blank.
std::string_view without_trailing_blanks(std::string_view text)
{
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

void line(WindowLayer& windows, int x1, int y1, int x2, int y2)
{
    windows.move_to(unit, x1, y1);
    windows.line_to(unit, x2, y2);
}

// Centred on the visible text, without trailing blanks: a 300-pixel-wide line starts at x 140.
void draw_centred_line(WindowLayer& windows, int colour, std::string_view font, std::string_view text, int top)
{
    const std::string_view shown = without_trailing_blanks(text);
    windows.set_colour(unit, colour);
    windows.select_font(unit, font);
    windows.move_to(unit, centred_x(title_width, windows.text_width(unit, shown)), top);
    windows.draw_text(unit, shown);
}

// Each side stops two pixels short of the corners, leaving them open, and lies three pixels out
// from the face, just past the bevel's two rings.
void draw_outline(WindowLayer& windows, const ButtonRect& face)
{
    const int x = face.x, y = face.y, w = face.width, h = face.height;
    windows.set_colour(unit, colour_black);
    line(windows, x - 2, y - 3, x + w + 2, y - 3);
    line(windows, x - 3, y - 2, x - 3, y + h + 2);
    line(windows, x - 2, y + h + 3, x + w + 2, y + h + 3);
    line(windows, x + w + 3, y - 2, x + w + 3, y + h + 2);
}

// A 12-pixel-wide gray box ending 8 pixels left of the face, with the text 4 pixels into it.
void draw_mark_box(WindowLayer& windows, const ButtonRect& face, std::string_view text, int text_colour)
{
    windows.set_colour(unit, colour_gray);
    windows.fill_rectangle(unit, face.x - 20, face.y, face.x - 8, face.y + face.height);
    windows.select_font(unit, label_font);
    windows.set_colour(unit, text_colour);
    windows.move_to(unit, face.x - 16, face.y + 1);
    windows.draw_text(unit, text);
}

} // namespace

// The five lines sit at fixed offsets below `top`: 0, 30, 80, 152 and 302.
void draw_title_screen(WindowLayer& windows, std::string_view title, int top)
{
    draw_centred_line(windows, colour_yellow, title_font, title, top);
    draw_centred_line(windows, colour_yellow, title_font, second_title_line, top + 30);
    draw_centred_line(windows, colour_dark_red, credit_font, credit_line, top + 80);
    draw_centred_line(windows, colour_blue, prompt_font, input_prompt, top + 152);
    draw_centred_line(windows, colour_blue, prompt_font, simulation_prompt, top + 302);
}

// The label is drawn last because draw_button_label fills the face again; drawn before the fill,
// it would be erased.
void draw_button(WindowLayer& windows, const TitleButton& button)
{
    const ButtonRect& face = button.face;
    windows.set_colour(unit, colour_light_gray);
    windows.fill_rectangle(unit, face.x, face.y, face.x + face.width, face.y + face.height);
    draw_bevel(windows, face, BevelState::raised);
    draw_outline(windows, face);
    draw_button_label(windows, face, button.label);
}

void draw_button_label(WindowLayer& windows, const ButtonRect& face, std::string_view text)
{
    const std::string_view shown = without_trailing_blanks(text);
    // Filling the face first removes any earlier label, so a relabelled button shows only the new
    // text.
    windows.set_colour(unit, colour_light_gray);
    windows.fill_rectangle(unit, face.x, face.y, face.x + face.width, face.y + face.height);
    windows.select_font(unit, label_font);
    windows.set_colour(unit, colour_black);
    // For the first button (x 56, width 122) the centre is 117, so an 80-pixel label starts at 77.
    const int centre = face.x + face.width / 2;
    windows.move_to(unit, centre - windows.text_width(unit, shown) / 2, face.y + 1);
    windows.draw_text(unit, shown);
}

void draw_bevel(WindowLayer& windows, const ButtonRect& face, BevelState state)
{
    // Pressed swaps the two colours, so the same four rings look sunken.
    const bool raised = state == BevelState::raised;
    const int light = raised ? colour_white : colour_gray;
    const int dark = raised ? colour_gray : colour_white;
    const int x = face.x, y = face.y, w = face.width, h = face.height;

    // The light rings at one and two pixels outside the face take the top and left sides.
    windows.set_colour(unit, light);
    line(windows, x - 1, y - 1, x - 1, y + h);
    line(windows, x - 1, y - 1, x + w, y - 1);
    line(windows, x - 2, y - 2, x - 2, y + h + 1);
    line(windows, x - 2, y - 2, x + w + 1, y - 2);

    // The dark rings take the bottom and right sides, reaching the outer corners.
    windows.set_colour(unit, dark);
    line(windows, x - 1, y + h + 1, x + w, y + h + 1);
    line(windows, x - 2, y + h + 2, x + w, y + h + 2);
    line(windows, x + w + 1, y - 1, x + w + 1, y + h + 2);
    line(windows, x + w + 2, y - 2, x + w + 2, y + h + 2);
}

void draw_completion_mark(WindowLayer& windows, const ButtonRect& face)
{
    // A one-character view taken at the mark constant's address.
    draw_mark_box(windows, face, std::string_view(&completion_mark, 1), colour_yellow);
}

void clear_completion_mark(WindowLayer& windows, const ButtonRect& face)
{
    // A blank in gray on the gray box hides the mark without touching the face.
    draw_mark_box(windows, face, " ", colour_gray);
}

} // namespace trialsim
