#pragma once
// search_boundary with the densities of the search evaluated by the
// vectorised kernel (normal_density_kernel.h): the same operations on the
// same values in the same order, so the same c[k] and failure flag bit for
// bit, several times sooner.

#include "boundaries/boundary_search.h"
#include "design/trial_design.h"

namespace trialsim {

/// search_boundary, bit for bit; only where vector_density_usable() holds.
void vector_search_boundary(int k, const AnalysisArray& info, const AnalysisArray& alpha_cum, int sides,
                            int& failed, AnalysisArray& c);

/// vector_search_boundary where the vectorised kernel can be used, otherwise
/// search_boundary.
BoundarySearch fastest_boundary_search();

} // namespace trialsim
