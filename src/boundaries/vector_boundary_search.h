#pragma once
// search_boundary with the densities of the search evaluated by the
// vectorised kernels (numerics/vector_exp.h): the same operations on the
// same values in the same order, so the same c[k] and failure flag bit for
// bit, several times sooner.

#include "boundaries/boundary_search.h"
#include "numerics/vector_exp.h"
#include "design/trial_design.h"

namespace trialsim {

/// search_boundary, bit for bit, with the densities from the kernels of
/// `set`, which must be usable here (kernel_set_refusal).
void vector_search_boundary(KernelSet set, int k, const AnalysisArray& info, const AnalysisArray& alpha_cum, int sides,
                            int& failed, AnalysisArray& c);

/// vector_search_boundary with the process's kernel set (kernel_set()), or
/// search_boundary for the scalar set.
BoundarySearch fastest_boundary_search();

} // namespace trialsim
