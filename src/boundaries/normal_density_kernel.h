#pragma once
// The conditional density of the boundary search evaluated for many points at
// once with a vectorised exponential that returns, for every argument the
// density can pass, the bits of this platform's std::exp(float).
//
// std::exp(float) of glibc on x86-64 (version 2.27 on) takes, for |x| below
// 88, the path x N / ln 2 = k + r with N = 32, 2^(k/N) from a table of 32
// entries and a cubic in r, all in double precision; on processors with AVX2
// and FMA the library runs a build of it with fused multiply-adds. The
// vectorised exponential here is that computation, four lanes at a time, with
// the same constants and the same fused operations. It is used only after a
// check at run time that the processor has AVX2 and FMA and that std::exp
// gives, at the one argument of (-87, -0.9189385] where the fused and unfused
// builds differ, the fused result; the tests compare the two at every float of
// that range.

namespace trialsim {

/// True when the vectorised exponential can stand in for std::exp(float) in
/// the normal density: the processor has AVX2 and FMA and std::exp is the
/// fused build (see above).
bool vector_density_usable();

/// std::exp(x[i]) for i in [0, n), four at a time; only for arguments in
/// (-88, 0] and only where vector_density_usable() holds.
void vector_exp(const float* x, float* out, int n);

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

/// out[i] = dens(y[i]) for i in [0, n), bit for bit as the scalar
/// computation with normal_density; only where vector_density_usable() holds.
void vector_conditional_density(const ConditionalDensityTerms& terms, const float* y, float* out, int n);

} // namespace trialsim
