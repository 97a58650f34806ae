#pragma once
// The exponential and the conditional density of the boundary search, many
// arguments at a time, with the bits of this platform's std::exp(float).
//
// std::exp(float) of glibc on x86-64 (version 2.27 on) takes, for |x| below
// 88, the path x N / ln 2 = k + r with N = 32, 2^(k/N) from a table of 32
// entries and a cubic in r, all in double precision; on processors with AVX2
// and FMA the library runs a build of it with fused multiply-adds. The
// vectorised exponentials are that computation, four or eight lanes at a
// time, with the same constants and the same fused operations.

#include "numerics/kernel_set.h"

namespace trialsim {

/// std::exp(x[i]) for i in [0, n); arguments in (-88, 0] for a set other
/// than the scalar one, which must run here (processor_runs).
void vector_exp(KernelSet set, const float* x, float* out, int n);

/// The sub-density of the boundary search at the next look (boundary_search.cpp):
/// dens(y) = (w_prev / sd) * sum over l = 1..12, in order, of
///   (w(l) F(l)) * (phi((x(l) - y) / sd) + phi((-x(l) - y) / sd)),  x(l) = w_prev u(l).
struct ConditionalDensityTerms {
    static constexpr int nodes = 12;
    float positive[nodes]; // x(l)
    float negative[nodes]; // -x(l)
    float weighted[nodes]; // w(l) F(l)
    float sd;
    float scale; // w_prev / sd
};

/// The terms of the density after a look at w_prev with sub-density
/// previous[1..12] on the grid w_prev u(l), and a further spread sd.
ConditionalDensityTerms conditional_density_terms(const float* nodes, const float* weights, const float* previous,
                                                  float w_prev, float sd);

/// dens(y) with normal_density, one point: the reference.
float conditional_density(const ConditionalDensityTerms& terms, float y);

/// out[i] = dens(y[i]) for i in [0, n), bit for bit as conditional_density
/// wherever `set` gives std::exp's bits.
void vector_conditional_density(KernelSet set, const ConditionalDensityTerms& terms, const float* y, float* out, int n);

} // namespace trialsim
