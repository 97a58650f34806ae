/*
 * Parses a font request from left to right, one option letter at a time in either case, and fails
 * on the first letter it cannot read. Later letters override earlier ones, so "fp" ends
 * proportional.
 */
#include "platform/font_request.h"

#include <cctype>

namespace trialsim {
namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads the digits at `position` into `value`; false when there are none.
bool read_number(std::string_view text, std::size_t& position, int& value)
{
    const std::size_t start = position;
    value = 0;
    // Reads at most six digits: "h1234567" reads 123456, then '7' is taken as an option letter and
    // fails the request.
    while (position < text.size() && is_digit(text[position]) && position - start < 6)
        value = value * 10 + (text[position++] - '0');
    // A size letter followed by no digits fails; leading zeros count as digits, so "h014" gives
    // 14.
    return position > start;
}

bool read_face(std::string_view text, std::size_t& position, std::string& face)
{
    if (position >= text.size() || text[position] != '\'') return false;
    // The face runs to the next quote; "t''" gives an empty face and succeeds.
    const std::size_t close = text.find('\'', position + 1);
    if (close == std::string_view::npos) return false;
    face = std::string(text.substr(position + 1, close - position - 1));
    position = close + 1;
    return true;
}

} // namespace

std::optional<FontRequest> parse_font_request(std::string_view request)
{
    FontRequest font;
    std::size_t position = 0;
    while (position < request.size()) {
        const char option = static_cast<char>(std::tolower(static_cast<unsigned char>(request[position++])));
        bool ok = true;
        switch (option) {
        case 't': ok = read_face(request, position, font.face); break;
        case 'h': ok = read_number(request, position, font.height); break;
        case 'w': ok = read_number(request, position, font.width); break;
        case 'b': font.bold = true; break;
        case 'i': font.italic = true; break;
        case 'u': font.underline = true; break;
        case 'e': font.best_fit = true; break;
        case 'f': font.fixed_pitch = true; break;
        case 'p': font.fixed_pitch = false; break;
        case 'v':
        case 'r':
        // Vector, raster and blanks are accepted and change nothing.
        case ' ': break;
        default: ok = false;
        }
        if (!ok) return std::nullopt;
    }
    return font;
}

} // namespace trialsim
