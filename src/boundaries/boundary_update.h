#pragma once
// The boundary of each statistic at one analysis of a simulated trial, from
// the information observed in that trial so far.

#include <array>

#include "boundaries/boundary_search.h"
#include "boundaries/diagnostic.h"
#include "design/design_choices.h"
#include "design/trial_design.h"

namespace trialsim {

/// The design values that decide the boundaries of a run. `method` and
/// `num_analyses` are the run's working copies; the rest come from the design
/// (variance_min and variance_max with the run's defaults filled in).
struct BoundaryRule {
    int method = 0;
    int use_function = 0;
    int num_analyses = 0;
    int num_statistics = 0;
    float type1_error = 0;
    float boundary_b = 0;
    int num_sides = 0;
    StatisticArray variance_min{};
    StatisticArray variance_max{};
};

/// The rule of `design` with the run's working copies of the method and K.
BoundaryRule make_boundary_rule(const TrialDesign& design, int method, int num_analyses);

/// Per-replicate tables, [statistic 1..5][analysis 1..12]. Each worker of a
/// run owns one.
struct BoundaryTables {
    std::array<AnalysisArray, max_statistics + 1> observed_variances{};
    std::array<AnalysisArray, max_statistics + 1> boundary_history{};
};

/// Observed information below this fraction of variance_max leaves method 2
/// free to stop only at the final analysis.
inline constexpr float use_function_fraction_cap = 0.99f;

/// V(1) = observed[1], V(i + 1) = max(observed[i + 1], V(i) + 1.0E-4) for
/// i < k: the information made strictly increasing.
void lifted_information(int k, const AnalysisArray& observed, AnalysisArray& v);

/// t = v / variance_max, or 1 when v exceeds variance_max.
float information_fraction(float v, float variance_max);

/// For each statistic j = 1..num_statistics, the boundary c(k) of analysis k
/// from observed_variances(j, 1..k) and boundary_history(j, 1..k-1), recorded
/// in boundary_history(j, k):
/// - observed_variances(j, k) below variance_min(j): 5.0, except at the final
///   analysis of a design with K > 1, which tests the whole alpha,
///   z(1 - alpha / sides), and notes that v0 of statistic j is too large;
/// - method 1: search_boundary with the design's cumulative errors;
/// - method 2: cumulative_error(k) = use function at t(k) before the final
///   analysis, alpha at it, then search_boundary; an interim analysis at
///   t(k) >= 0.99 gets 5.0 instead, and (k > 1) its observed information is
///   replaced by the mean with that of analysis k - 1;
/// - method 3: b before the final analysis; at it cumulative_error(K) = alpha
///   and search_boundary;
/// - method 4 (or any other): upper_boundary(k) as it stands.
/// upper_boundary(1..k-1) is overwritten from the history and upper_boundary(k)
/// holds c(k) of the last statistic afterwards. Allocates nothing. `search`
/// is search_boundary or a computation of the same bits.
void update_boundaries(int k, const BoundaryRule& rule, BoundaryTables& tables, AnalysisArray& cumulative_error,
                       AnalysisArray& upper_boundary, DiagnosticSink& diagnostics,
                       BoundarySearch search = search_boundary);

} // namespace trialsim
