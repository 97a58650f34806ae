/*
 * Sends the exponential and the boundary search's conditional density to the AVX-512 or AVX2
 * kernels when the build has them and `set` names them, and otherwise computes one element at a
 * time with std::exp and normal_density. conditional_density_terms is computed once per look and
 * reused for every point y; conditional_density is the reference the vector kernels must match bit
 * for bit.
 */
#include "numerics/vector_exp.h"

#include <cmath>

#include "numerics/normal_density.h"
#include "numerics/x86_kernels.h"

namespace trialsim {

void vector_exp(KernelSet set, const float* x, float* out, int n)
{
#if TRIALSIM_X86_KERNELS
    if (set == KernelSet::avx512) return x86::exp_avx512(x, out, n);
    if (set == KernelSet::avx2) return x86::exp_avx2(x, out, n);
#else
    (void)set;
#endif
    for (int i = 0; i < n; ++i) out[i] = std::exp(x[i]);
}

ConditionalDensityTerms conditional_density_terms(const float* node, const float* weight, const float* previous,
                                                  float w_prev, float sd)
{
    ConditionalDensityTerms t{};
    for (int l = 0; l < ConditionalDensityTerms::nodes; ++l) {
        // x is rounded once and negated exactly, so both mirror terms use the same grid point.
        const float x = w_prev * node[l];
        t.positive[l] = x;
        t.negative[l] = -x;
        t.weighted[l] = weight[l] * previous[l];
    }
    t.sd = sd;
    t.scale = w_prev / sd;
    return t;
}

float conditional_density(const ConditionalDensityTerms& t, float y)
{
    float sum = 0.0f;
    // Float addition is not associative, so the vector kernels add nodes in this same order to
    // reproduce these bits.
    for (int l = 0; l < ConditionalDensityTerms::nodes; ++l)
        sum = sum +
              t.weighted[l] * (normal_density((t.positive[l] - y) / t.sd) + normal_density((t.negative[l] - y) / t.sd));
    // The scale is applied once, after the sum, as the vector kernels also do.
    return t.scale * sum;
}

void vector_conditional_density(KernelSet set, const ConditionalDensityTerms& terms, const float* y, float* out, int n)
{
#if TRIALSIM_X86_KERNELS
    if (set == KernelSet::avx512) return x86::conditional_densities_avx512(terms, y, out, n);
    if (set == KernelSet::avx2) return x86::conditional_densities_avx2(terms, y, out, n);
#else
    (void)set;
#endif
    for (int i = 0; i < n; ++i) out[i] = conditional_density(terms, y[i]);
}

} // namespace trialsim
