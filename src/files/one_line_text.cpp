/*
 * Copies each byte as it is unless it is below 0x20 or is 0x7f; those become \n, \r, \t or a
 * two-digit hex escape. Bytes at or above 0x80, UTF-8 included, pass unchanged.
 */
#include "files/one_line_text.h"

#include <cstdio>

namespace trialsim {

std::string one_line_text(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            line += escape;
        }
    }
    return line;
}

} // namespace trialsim
