#pragma once
// The files of a sweep (layout in docs/sweeps.md). A local sweep, a power
// curve and the results of a Slurm job collected afterwards all become one
// SweepResults, which src/results writes as the sweep's JSON document and CSV
// table, so that they give the same bytes.

#include <vector>

#include "results/run_results.h"
#include "results/sweep_document.h"
#include "results/sweep_results.h"

namespace trialsim {

struct SweepGrid;

/// The grid's simulated points, in order, each with its results; the sweep
/// is this program's.
SweepResults sweep_results(const SweepGrid& grid, std::vector<RunResults> results);

} // namespace trialsim
