#pragma once
// A refused design in words: the two report lines that end its echo, and the
// same words on one line for a message or a results file.

#include <array>
#include <string>

#include "engine/simulation_results.h"

namespace trialsim {

/// The two free-format lines, the second ending "... is not simulated.".
std::array<std::string, 2> refusal_lines(const RunRefusal& refusal);

/// The words of refusal_lines on one line: the free format's padding
/// collapsed to single blanks.
std::string refusal_text(const RunRefusal& refusal);

} // namespace trialsim
