#pragma once
// The allocation ratio treatment : control, a design option written "2:1"
// ("1.5:1", "1:2"). Left empty, the groups are equal as they always were.

#include <string_view>

#include "design/key_rules.h"

namespace trialsim {

/// Reads "A:B", two positive numbers, into the design's allocation; an empty
/// text gives 1:1.
Refusal accept_allocation_ratio(std::string_view text, TrialDesign& design);

/// The number of treatment subjects among `n`: n a / (a + b) rounded to the
/// nearest whole number, halves up; the control group has the rest. With 1:1
/// the control group has n / 2 (truncated), as equal allocation always had.
int treatment_group_size(int n, float treatment, float control);

/// The share of subjects allocated to treatment, a / (a + b).
float treatment_share(const TrialDesign& design);

/// Whether the design's groups are of unequal size by design.
bool uses_allocation_ratio(const TrialDesign& design);

} // namespace trialsim
