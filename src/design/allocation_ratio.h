#pragma once
// The allocation ratio treatment : control, a design option written "2:1"
// ("1.5:1", "1:2"). Left empty, the groups are equal as they always were.

#include <string_view>

#include "design/key_rules.h"

namespace trialsim {

/// The largest ratio accepted, either way. Trials allocate 1:1 to 3:1;
/// beyond 100:1 one group of a design of 7000 subjects is a handful
/// (at most 69 of 7000), and a ratio of a million leaves it empty.
inline constexpr double largest_allocation_ratio = 100.0;
/// The parts the report's echo shows (two decimals in six places): 0.001
/// would show as 0.00 and 1000 as asterisks.
inline constexpr double smallest_allocation_part = 0.01;
inline constexpr double largest_allocation_part = 999.99;

/// Reads "A:B" into the design's allocation: two positive numbers as every
/// field reads a number (no exponent), whose sum is finite, whose ratio is at
/// most largest_allocation_ratio either way and which the report can show.
/// An empty text gives 1:1.
Refusal accept_allocation_ratio(std::string_view text, TrialDesign& design);

/// The number of treatment subjects among `n`: n a / (a + b) rounded to the
/// nearest whole number, halves up; the control group has the rest. With 1:1
/// the control group has n / 2 (truncated), as equal allocation always had.
int treatment_group_size(int n, float treatment, float control);

/// The share of subjects allocated to treatment, a / (a + b).
float treatment_share(const TrialDesign& design);

/// Whether the design's groups are of unequal size by design.
bool uses_allocation_ratio(const TrialDesign& design);

/// Whether each group gets at least one of `n` subjects under the design's
/// ratio; true for a design without one, which allocates as it always did.
bool allocation_fills_both_groups(const TrialDesign& design, int n);

} // namespace trialsim
