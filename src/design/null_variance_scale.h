#pragma once
// Which null variance a design's information scale is: a design option.
// Left empty, the variance integral reads the baseline density as the
// replicates draw it, piecewise exponential, so that the scale does not
// depend on how a curve is cut. "average density" keeps the earlier
// program's integral, which replaces the density on each baseline interval
// by its average (S a straight line between cutpoints), for reproducing its
// numbers.

#include <string_view>

#include "design/key_rules.h"

namespace trialsim {

inline constexpr int null_variance_curves = 0;
inline constexpr int null_variance_average_density = 1;

/// The option's text for the earlier program's integral.
inline constexpr std::string_view average_density_text = "average density";

/// Reads the option: empty (the curves as simulated) or "average density".
Refusal accept_null_variance(std::string_view text, TrialDesign& design);

/// Whether the design asks for the earlier program's integral.
bool uses_average_density(const TrialDesign& design);

} // namespace trialsim
