#pragma once
// search_boundary with the densities of the search evaluated by the
// vectorised kernel (normal_density_kernel.h): the same operations on the
// same values in the same order, so the same c[k] and failure flag bit for
// bit, several times sooner.

#include "boundaries/boundary_search.h"
#include "boundaries/normal_density_kernel.h"
#include "design/trial_design.h"

namespace trialsim {

/// search_boundary, bit for bit, with the densities from `kernel`; only where
/// the kernel is usable (usable_density_kernel()).
void vector_search_boundary(DensityKernel kernel, int k, const AnalysisArray& info, const AnalysisArray& alpha_cum,
                            int sides, int& failed, AnalysisArray& c);

/// vector_search_boundary with the fastest usable kernel, or search_boundary
/// where none is usable.
BoundarySearch fastest_boundary_search();

} // namespace trialsim
