#pragma once
// The conditional density of the boundary search evaluated with a vectorised
// exponential that returns, for every argument the density can pass, the bits
// of this platform's std::exp(float).
//
// std::exp(float) of glibc on x86-64 (version 2.27 on) takes, for |x| below
// 88, the path x N / ln 2 = k + r with N = 32, 2^(k/N) from a table of 32
// entries and a cubic in r, all in double precision; on processors with AVX2
// and FMA the library runs a build of it with fused multiply-adds. The
// vectorised exponentials here are that computation, four or eight lanes at a
// time, with the same constants and the same fused operations. They are used
// only after a check at run time that the processor has the instructions and
// that std::exp gives, at the one argument of (-87, -0.9189385] where the
// fused and unfused builds differ, the fused result; the tests compare them
// with std::exp at every float of that range.

namespace trialsim {

enum class DensityKernel {
    scalar,  // normal_density with std::exp
    avx2,    // four lanes of double precision
    avx512,  // eight lanes of double precision
};

/// The fastest kernel that gives std::exp's bits on this processor and
/// library; scalar when no vectorised one does.
DensityKernel usable_density_kernel();

/// Whether `kernel` runs on this processor (the scalar one always does).
bool density_kernel_runs(DensityKernel kernel);

/// std::exp(x[i]) for i in [0, n) by a vectorised kernel; only for
/// arguments in (-88, 0] and only where density_kernel_runs(kernel).
void vector_exp(DensityKernel kernel, const float* x, float* out, int n);

/// The sub-density of the boundary search at the next look (boundary_search.cpp):
/// dens(y) = (w_prev / sd) * sum over l = 1..12, in order, of
///   (w(l) F(l)) * (phi((x(l) - y) / sd) + phi((-x(l) - y) / sd)),  x(l) = w_prev u(l).
struct ConditionalDensityTerms {
    float positive[12];  // x(l)
    float negative[12];  // -x(l)
    float weighted[12];  // w(l) F(l)
    float sd;
    float scale;  // w_prev / sd
};

/// The terms of the density after a look at w_prev with sub-density
/// previous[1..12] on the grid w_prev u(l), and a further spread sd.
ConditionalDensityTerms conditional_density_terms(const float* nodes, const float* weights, const float* previous,
                                                  float w_prev, float sd);

/// out[i] = dens(y[i]) for i in [0, n), bit for bit as the scalar
/// computation with normal_density; only where density_kernel_runs(kernel).
void vector_conditional_density(DensityKernel kernel, const ConditionalDensityTerms& terms, const float* y,
                                float* out, int n);

} // namespace trialsim
