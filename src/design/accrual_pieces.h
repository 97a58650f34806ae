#pragma once
// Accrual in pieces, a design option: consecutive periods, each with its own
// rate ("0.5, 2.5" years at "50, 300" subjects a year). Left empty, subjects
// accrue over the interim analysis's one period at its one rate.

#include <string_view>

#include "design/key_rules.h"

namespace trialsim {

/// Reads the pieces' lengths in years (at most max_intervals, each above 0)
/// and sets their number; an empty text gives no pieces.
Refusal accept_accrual_lengths(std::string_view text, TrialDesign& design);

/// Reads one rate a year per piece, each above 0, after the lengths; the
/// subjects of all pieces together must be from 1 to largest_sample_size.
Refusal accept_accrual_rates(std::string_view text, TrialDesign& design);

/// Whether the design's subjects accrue in pieces.
bool uses_accrual_pieces(const TrialDesign& design);

/// The subjects of all pieces, sum of rate times length in single precision,
/// piece by piece.
float piecewise_subjects(const TrialDesign& design);

} // namespace trialsim
