#pragma once
// The windowing layer's 16-colour palette, indexed 0..15: the classic VGA
// colours that the title screen's drawing steps name by index.

#include <array>
#include <cstdint>

namespace trialsim {

struct PaletteColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const PaletteColour&) const = default;
};

inline constexpr int palette_size = 16;

inline constexpr std::array<PaletteColour, palette_size> window_palette{{
    {0, 0, 0},       // 0 black
    {0, 0, 128},     // 1 dark blue
    {0, 128, 0},     // 2 dark green
    {0, 128, 128},   // 3 dark cyan
    {128, 0, 0},     // 4 dark red
    {128, 0, 128},   // 5 dark magenta
    {128, 128, 0},   // 6 brown
    {192, 192, 192}, // 7 light gray
    {128, 128, 128}, // 8 dark gray
    {0, 0, 255},     // 9 blue
    {0, 255, 0},     // 10 green
    {0, 255, 255},   // 11 cyan
    {255, 0, 0},     // 12 red
    {255, 0, 255},   // 13 magenta
    {255, 255, 0},   // 14 yellow
    {255, 255, 255}, // 15 white
}};

/// The palette colour of `index`; indices outside 0..15 wrap around.
constexpr PaletteColour palette_colour(int index)
{
    return window_palette[static_cast<std::size_t>(((index % palette_size) + palette_size) % palette_size)];
}

} // namespace trialsim
