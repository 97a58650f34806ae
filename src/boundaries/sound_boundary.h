#pragma once
// The guard on the fixed 12-node boundary search: where the information
// hardly grows between two looks (equal analysis times, looks after
// follow-up has ended, a weighted statistic whose information saturates) the
// spread of a step falls below the spacing of the rule's nodes and the
// search can miss its error by far, in either direction. There the boundary
// is checked against an accurate computation (null_crossing.h) and replaced
// when it misses. Everywhere else the search's own result stands, bit for bit.

#include "design/trial_design.h"

namespace trialsim {

/// Whether the 12-node search may be inaccurate for analysis k: a look it
/// leaves out although it holds information (less than 1.0E-5 above the
/// previous look, or at or beyond the final information), or a step whose
/// spread is below 0.15 of the boundary it starts from on the Brownian scale.
bool search_may_be_inaccurate(int k, const AnalysisArray& info, const AnalysisArray& c);

/// Run after a boundary search for analysis k set c[k] and failed: where the
/// search may be inaccurate and its boundary's probability of stopping by k
/// differs from alpha_cum[k] (2 alpha_cum[k] one-sided) by more than 0.5%,
/// c[k] and failed are replaced by the accurate boundary (5.0 and failed = 1
/// when no boundary up to 5.0 holds the error). A look that adds no
/// information then spends no new error: it merges with the look before it.
void keep_boundary_sound(int k, const AnalysisArray& info, const AnalysisArray& alpha_cum, int sides, int& failed,
                         AnalysisArray& c);

} // namespace trialsim
