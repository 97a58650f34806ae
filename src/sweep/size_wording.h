#pragma once
// The words of a sample-size search's outcome, as `trialsim-batch size`
// prints them and the desktop program's output window shows them.

#include <string>

#include "sweep/size_run.h"

namespace trialsim {

/// The answer, one line per '\n': the value with its fitted power and
/// interval, or why no value is claimed. Not for a refused or stopped search.
std::string size_outcome_text(const SizeOutcome& outcome, const SizePlan& plan);

/// The line that refuses a search with a design that is not simulated.
std::string size_refusal_text(const SizeOutcome& outcome);

} // namespace trialsim
