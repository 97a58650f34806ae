#pragma once
// The one boundary computation of the system: the symmetric group sequential
// boundary of analysis k under the null hypothesis, found by recursive
// numerical integration (Armitage, McPherson and Rowe 1969) of the Brownian
// motion that the standardised statistics follow on the information scale.

#include "design/trial_design.h"

namespace trialsim {

/// The boundary value reported when a boundary cannot be met: no stop.
inline constexpr float no_stop_boundary = 5.0f;

/// Finds c[k] such that, with the statistic continuing while |Z(i)| < c[i]
/// at analyses 1..k, the probability of stopping by analysis k under the null
/// hypothesis is alpha_cum[k] (two-sided; a one-sided test at level alpha is
/// the two-sided test at 2 alpha, sides = 1).
///
/// k = 1, or no earlier analysis at a fraction of at least 1.0E-8:
/// c[k] = z(1 - alpha_cum[k] / sides), 5.0 when the quantile fails.
/// Otherwise the sub-density of W(f) = Z sqrt(f), f = info[i] / info[k]
/// (i / k when info[k] <= 1.0E-4), is carried through the earlier analyses by
/// the 24-point Gauss-Legendre rule, and c[k] solves
/// integral_0^c dens(y) dy = target (0.5 - alpha_cum[k] one-sided,
/// (1 - alpha_cum[k]) / 2 otherwise) by the trapezoid rule in steps of 0.005
/// with a final linear refinement. An earlier analysis less than 1.0E-5 above
/// the previous one kept, or at or beyond the information of analysis k, is
/// left out. When the target is not reached by 5.0: failed = 1, c[k] = 5.0.
///
/// Reads info[1..k], alpha_cum[k] and c[1..k-1]; writes c[k] and failed only.
void search_boundary(int k, const AnalysisArray& info, const AnalysisArray& alpha_cum, int sides, int& failed,
                     AnalysisArray& c);

/// The signature of search_boundary, for callers that may be handed a faster
/// computation of the same boundary (vector_boundary_search.h).
using BoundarySearch = void (*)(int k, const AnalysisArray& info, const AnalysisArray& alpha_cum, int sides,
                                int& failed, AnalysisArray& c);

} // namespace trialsim
