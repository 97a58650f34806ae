#include "design/sample_size.h"

namespace trialsim {

int accrued_subjects(float rate, float period)
{
    const float subjects = rate * period;
    return subjects < static_cast<float>(largest_sample_size + 1) ? static_cast<int>(subjects)
                                                                  : largest_sample_size + 1;
}

int design_sample_size(const TrialDesign& design)
{
    return accrued_subjects(design.accrual_rate, design.accrual_period);
}

} // namespace trialsim
