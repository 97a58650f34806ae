#pragma once
// Analyses at numbers of events, a design option: "100, 200, 300", the
// cumulative number of events (both groups together) at which each analysis
// takes place, and optionally "2, 3.5, 6", the latest calendar time of each
// ("at 300 events or at 6 years, whichever comes first"). Left empty, the
// analyses are at the analysis times as they always were.

#include <string_view>

#include "design/key_rules.h"

namespace trialsim {

/// Reads the event counts, one per analysis: whole numbers of at least 1
/// that increase, none above the number of subjects. An empty text leaves
/// the analyses at their times (and clears the latest times' flag too).
Refusal accept_analysis_events(std::string_view text, TrialDesign& design);

/// Reads the latest times, one per analysis: above 0, increasing, at most
/// 1000 years; only with event counts. An empty text gives none.
Refusal accept_latest_analysis_times(std::string_view text, TrialDesign& design);

/// Whether the counts and latest times stored fit the design's analyses and
/// subjects as they are now (the interim analysis category may have been
/// confirmed again since): true for a design without event counts.
bool event_analyses_fit(const TrialDesign& design, int sample_size);

} // namespace trialsim
