#pragma once
// Where the information scale of an event-driven design is taken: the
// calendar time at which each event count is expected under the design's
// survival and censoring curves (uniform entry, crossover left out). The null
// variances there are what the use functions divide the observed information
// by, as the analysis times are for a design with calendar looks.

#include "design/trial_design.h"

namespace trialsim {

struct TrialModel;

/// The expected number of events (both groups) seen by calendar time t in a
/// trial of n subjects, n / 2 (truncated) of them control.
double expected_events(const TrialModel& model, int n, double t);

/// For k = 1..K the time t at which expected_events reaches
/// analysis_events[k], at most the latest time when one is given. A count
/// beyond what the trial is expected to see takes the time at which all but
/// a thousandth of its expected events are in.
void expected_event_times(const TrialDesign& design, const TrialModel& model, int n, int K, AnalysisArray& times);

} // namespace trialsim
