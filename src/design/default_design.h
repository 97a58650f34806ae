#pragma once

namespace trialsim {

struct TrialDesign;

/// Writes the sample design's entry texts and three radio choices (method 2,
/// Siegmund use function, alternative by survival probabilities). Parses
/// nothing, changes no number and no completeness flag: every category must
/// still be confirmed through its dialog before a simulation can run.
void load_default_design(TrialDesign& design);

} // namespace trialsim
