/*
 * Maps the option's text to one of two scale constants stored in the design, and tests which one
 * is stored.
 */
#include "design/null_variance_scale.h"

#include "design/trial_design.h"

namespace trialsim {

Refusal accept_null_variance(std::string_view text, TrialDesign& design)
{
    // Only a text of length 0 counts as empty; blanks or a different case fail the exact
    // comparison below.
    if (text.empty()) {
        design.null_variance_scale = null_variance_curves;
        return {};
    }
    if (text != average_density_text)
        return "give \"average density\" for the earlier program's integral, or leave it empty";
    design.null_variance_scale = null_variance_average_density;
    return {};
}

bool uses_average_density(const TrialDesign& design)
{
    return design.null_variance_scale == null_variance_average_density;
}

} // namespace trialsim
