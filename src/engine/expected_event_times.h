#pragma once
// Where the information scale of an event-driven design is taken: the
// calendar time at which each event count is expected under the null
// hypothesis (the control curve in both groups, each group's own censoring,
// the design's entry distribution), the assumptions of the null variance integral. Then the null
// variance there is that of the count: for the logrank statistic about a
// quarter of it, the information the statistic observes at the count whatever
// the hazard ratio. Under the alternative's curves fewer events come by a
// given time, the expected times would be later and the null variances larger,
// so that the information fractions of the use functions fall short of the
// shares of the events.

#include "design/trial_design.h"

namespace trialsim {

struct TrialModel;

/// The expected number of events (both groups) seen by calendar time t in a
/// trial of n subjects in the groups of the design's allocation, under the
/// null hypothesis.
double expected_events(const TrialModel& model, int n, double t);

/// For k = 1..K the time t at which expected_events reaches
/// analysis_events[k], at most the latest time when one is given. A count
/// beyond what the trial is expected to see takes the time at which all but
/// a thousandth of its expected events are in.
void expected_event_times(const TrialDesign& design, const TrialModel& model, int n, int K, AnalysisArray& times);

} // namespace trialsim
