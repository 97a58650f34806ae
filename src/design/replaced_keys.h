#pragma once
// Keys that a design option replaces while it is in use: analyses at numbers
// of events replace the analysis times, accrual in pieces the one accrual
// period and rate. The design keeps their texts but does not read them.

#include <string_view>

namespace trialsim {

struct TrialDesign;

/// Why `design` does not read the key called `name` ("the design accrues in
/// pieces (accrual_lengths, accrual_rates) instead"): an option in use
/// replaces it. Empty when no option does.
std::string_view replacing_option(const TrialDesign& design, std::string_view name);

} // namespace trialsim
