#pragma once
// The files of a sweep (layout in docs/sweeps.md): its JSON document, which
// holds each point's whole results document as results_json writes it, and
// its CSV table of one row per point and statistic. parse_sweep_json reads
// the document back.

#include <string>

#include "results/sweep_results.h"

namespace trialsim {

/// The sweep's JSON document: each point's values and its whole results document.
std::string sweep_json(const SweepResults& sweep);

/// The sweep's CSV table: the varied values, then per statistic rho, tau,
/// power, power_se, average_stopping_time, expected_subjects_at_stop,
/// expected_events_at_stop and the sample size. A value the results
/// document writes as null is an empty field.
std::string sweep_csv(const SweepResults& sweep);

} // namespace trialsim
