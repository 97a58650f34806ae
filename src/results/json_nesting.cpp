/*
 * Tracks how deep arrays and objects are open in a single pass, skipping everything inside
 * strings, and stops as soon as the depth passes the limit.
 */
#include "results/json_nesting.h"

namespace trialsim {

bool json_nests_deeper_than(std::string_view text, std::size_t deepest)
{
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // With deepest 32, the 33rd nested opener returns true at once, before the rest of the
            // text is read.
            if (++depth > deepest) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

} // namespace trialsim
