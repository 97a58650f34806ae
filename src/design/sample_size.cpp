/*
 * Turns accrual figures into a whole number of subjects, capped one past largest_sample_size so
 * that a caller can tell the limit was passed.
 */
#include "design/sample_size.h"

#include "design/accrual_pieces.h"

namespace trialsim {

int whole_subjects(float subjects)
{
    // Truncates toward 0: a rate of 2.5 over 9.9 years gives 24.75, so 24 subjects; NaN fails the
    // comparison and gives the capped value.
    return subjects < static_cast<float>(largest_sample_size + 1) ? static_cast<int>(subjects)
                                                                  : largest_sample_size + 1;
}

int accrued_subjects(float rate, float period) { return whole_subjects(rate * period); }

int design_sample_size(const TrialDesign& design)
{
    if (uses_accrual_pieces(design)) return whole_subjects(piecewise_subjects(design));
    return accrued_subjects(design.accrual_rate, design.accrual_period);
}

} // namespace trialsim
