/*
 * Walks every category by index and requires each category's completeness flag to equal exactly 1.
 */
#include "design/design_complete.h"

#include "design/design_keys.h"
#include "design/trial_design.h"

namespace trialsim {

bool design_complete(const TrialDesign& design)
{
    for (int c = 0; c < design_category_count; ++c)
        if (design.*complete_flag(static_cast<DesignCategory>(c)) != 1) return false;
    return true;
}

} // namespace trialsim
