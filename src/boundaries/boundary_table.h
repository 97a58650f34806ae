#pragma once
// The boundaries of one statistic over a whole design, analysis by analysis,
// exactly as a simulated trial whose observed information equals the given
// values would get them: the calculator behind `trialsim-batch bounds`.

#include <array>

#include "boundaries/boundary_update.h"
#include "design/trial_design.h"

namespace trialsim {

struct BoundaryTableRow {
    float information = 0;      // V(k), the information the analysis used
    float fraction = 0;         // t(k) = V(k) / variance_max, at most 1
    bool error_spent = false;   // whether the method sets a cumulative error here
    float cumulative_error = 0; // valid when error_spent
    float boundary = 0;
};

struct BoundaryTable {
    int count = 0;
    std::array<BoundaryTableRow, max_analyses + 1> rows{}; // [1..count]
};

/// Runs update_boundaries for k = 1..rule.num_analyses on statistic 1 of rule
/// (num_statistics is taken as 1) with observed information
/// information[1..K], starting from cumulative_error (the user's errors under
/// method 1; ignored otherwise). The update's diagnostics go to `diagnostics`.
BoundaryTable boundary_table(const BoundaryRule& rule, const AnalysisArray& information,
                             const AnalysisArray& cumulative_error, DiagnosticSink& diagnostics);

} // namespace trialsim
