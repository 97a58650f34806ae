#pragma once
// The x86 kernels behind the dispatch of vector_exp.h, vector_pow.h and
// set_pick.h; for the numerics module itself. TRIALSIM_X86_KERNELS is 1 where
// they are compiled: an x86 target in a build with SIMD.

#if defined(TRIALSIM_SIMD) && (defined(__x86_64__) || defined(__i386__))
#define TRIALSIM_X86_KERNELS 1
#else
#define TRIALSIM_X86_KERNELS 0
#endif

#if TRIALSIM_X86_KERNELS

#include "numerics/set_pick.h"
#include "numerics/vector_exp.h"

namespace trialsim::x86 {

void exp_avx2(const float* x, float* out, int n);
void exp_avx512(const float* x, float* out, int n);
void conditional_densities_avx2(const ConditionalDensityTerms& terms, const float* y, float* out, int n);
void conditional_densities_avx512(const ConditionalDensityTerms& terms, const float* y, float* out, int n);
void pow_avx2(const float* x, float y, float* out, int n);
void pow_avx512(const float* x, float y, float* out, int n);
int pick_compress(const SetColumns& c, int candidates, float t, bool final, PickedList out);

} // namespace trialsim::x86

#endif
