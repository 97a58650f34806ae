/*
 * Returns the boundary search suited to this processor. Each wrapper fixes a KernelSet so that it
 * fits the BoundarySearch signature alongside the scalar search_boundary.
 */
#include "boundaries/vector_boundary_search.h"

// The search itself is in boundary_search.cpp, written once for every kernel set.

namespace trialsim {

namespace {

void search_avx2(int k, const AnalysisArray& info, const AnalysisArray& alpha_cum, int sides, int& failed,
                 AnalysisArray& c)
{
    vector_search_boundary(KernelSet::avx2, k, info, alpha_cum, sides, failed, c);
}

void search_avx512(int k, const AnalysisArray& info, const AnalysisArray& alpha_cum, int sides, int& failed,
                   AnalysisArray& c)
{
    vector_search_boundary(KernelSet::avx512, k, info, alpha_cum, sides, failed, c);
}

} // namespace

BoundarySearch fastest_boundary_search()
{
    // Any kernel set other than AVX-512 or AVX2 falls back to the scalar search.
    switch (kernel_set()) {
    case KernelSet::avx512: return search_avx512;
    case KernelSet::avx2: return search_avx2;
    default: return search_boundary;
    }
}

} // namespace trialsim
