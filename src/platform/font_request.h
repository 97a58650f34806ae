#pragma once
// Font request texts of the windowing layer, such as "t'Arial'h14be": a face
// in quotes after 't', then options: h<height> (character cell height in
// pixels), w<width>, b (bold), i (italic), u (underline), e (best fit: the
// nearest available size is fine), and the font kinds f (fixed pitch),
// p (proportional), v (vector), r (raster), which only guide the choice.

#include <optional>
#include <string>
#include <string_view>

namespace trialsim {

struct FontRequest {
    std::string face; // "" when the request names none
    int height = 0;   // 0 when the request gives none
    int width = 0;    // 0 when the request gives none
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool best_fit = false;
    bool fixed_pitch = false;

    bool operator==(const FontRequest&) const = default;
};

/// The request parsed, or nothing when the text is malformed (an unknown
/// option letter, a face without its closing quote, a size without digits).
std::optional<FontRequest> parse_font_request(std::string_view request);

} // namespace trialsim
