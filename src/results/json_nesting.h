#pragma once
// How deep a JSON text nests, found without parsing it: the JSON library
// parses recursively, so a text of a few hundred kilobytes of '[' would
// overflow the stack. Every document this system reads is shallow; a text
// nested deeper than any of them is refused before it is parsed.

#include <cstddef>
#include <string_view>

namespace trialsim {

/// Deeper than any document of the system nests (a sweep's analysis sits at 7).
inline constexpr std::size_t deepest_json_nesting = 32;

/// Whether `text` opens more than `deepest` arrays or objects inside one
/// another; brackets inside strings do not count.
bool json_nests_deeper_than(std::string_view text, std::size_t deepest = deepest_json_nesting);

} // namespace trialsim
