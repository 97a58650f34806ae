#pragma once
// Drawing the title window: the five title lines, the buttons with their
// bevels and outlines, the labels centred on the faces, and the completion
// marks. Everything goes to the title unit's canvas, which the layer keeps, so
// nothing is ever redrawn as a whole after start-up.

#include <string_view>

#include "app/control_state.h"
#include "app/presentation.h"

namespace trialsim {

class WindowLayer;
struct TitleButton;

// Palette indices.
inline constexpr int colour_black = 0;
inline constexpr int colour_dark_red = 4;
inline constexpr int colour_light_gray = 7;
inline constexpr int colour_gray = 8;
inline constexpr int colour_blue = 9;
inline constexpr int colour_yellow = 14;
inline constexpr int colour_white = 15;

// Font requests.
inline constexpr std::string_view title_font = "t'Times New Roman'h32i";
inline constexpr std::string_view credit_font = "t'Arial'h25i";
inline constexpr std::string_view prompt_font = "t'Arial'h18be";
inline constexpr std::string_view label_font = "t'Arial'h14be";

/// The width every title line is centred in.
inline constexpr int title_width = 580;

inline constexpr std::string_view second_title_line = "and Analysis of Clinical Trials";
inline constexpr std::string_view credit_line = "written by the trialsim developers";
inline constexpr std::string_view input_prompt = "Click the following buttons to enter/modify the input:";
inline constexpr std::string_view simulation_prompt = "Click here for simulation";

/// The completion mark: character 169 of the ANSI set, a c in a circle.
inline constexpr char completion_mark = static_cast<char>(169);

/// The x at which a text of width `text_width` is centred in `width`:
/// (width - text_width) / 2, truncated towards zero (negative when the text
/// is wider, and then clipped on the left).
constexpr int centred_x(int width, int text_width) { return (width - text_width) / 2; }

/// The five title lines, `title` first at `top`, each centred in 580 pixels.
void draw_title_screen(WindowLayer& windows, std::string_view title, int top);

/// The whole button: light-gray face, raised bevel, black outline three
/// pixels outside the face with the corners cut, label.
void draw_button(WindowLayer& windows, const TitleButton& button);

/// A clean face with `text` (trailing blanks removed) centred on it in
/// Arial 14 bold: at x + width / 2 - text width / 2, y + 1.
void draw_button_label(WindowLayer& windows, const ButtonRect& face, std::string_view text);

/// The two-pixel bevel around the face: light top and left, dark bottom and
/// right when raised; the other way round when pressed.
void draw_bevel(WindowLayer& windows, const ButtonRect& face, BevelState state);

/// The yellow mark in a gray box left of the face.
void draw_completion_mark(WindowLayer& windows, const ButtonRect& face);

/// The mark's box in the background colour, so the mark disappears.
void clear_completion_mark(WindowLayer& windows, const ButtonRect& face);

} // namespace trialsim
