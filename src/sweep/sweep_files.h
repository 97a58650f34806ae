#pragma once
// The files of a sweep (layout in docs/sweeps.md). A local sweep and the
// results of a Slurm job collected afterwards are both written from the
// points' results documents, so that the two give the same bytes.

#include <optional>
#include <string>
#include <vector>

#include "results/results_reading.h"  // the format tag and version, shared with the reader

namespace trialsim
{

struct SweepTable {
    std::vector<std::string> varied;              // the keys' names
    std::vector<std::vector<std::string>> values; // per point, one per key
    std::vector<std::string> results;             // per point, its results document as run --json writes it
};

/// The sweep's JSON document: each point's values and its whole results document.
std::string sweep_json(const SweepTable& table);

/// One statistic of a results document, as the sweep's CSV row shows it.
struct StatisticSummary {
    std::string rho, tau, power, power_se, average_stopping_time, expected_subjects_at_stop,
        expected_events_at_stop; // as CSV fields: a missing value is empty
};

struct ResultsSummary {
    std::string sample_size;
    std::vector<StatisticSummary> statistics;
};

/// What the sweep takes from a results document; empty when the text is no
/// trialsim-results document of version 1 with these fields.
std::optional<ResultsSummary> summarize_results_document(const std::string& text);

/// The sweep's CSV table: one row per point and statistic. Every document
/// must be one that summarize_results_document reads.
std::string sweep_csv(const SweepTable& table);

} // namespace trialsim
