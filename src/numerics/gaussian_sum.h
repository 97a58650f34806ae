#pragma once
// Sums of Gaussian kernels in double precision, two lanes at a time, for the
// double-precision yardstick of the boundary search (null_crossing.h).
// Written with the compiler's generic vectors for every architecture, and
// with AVX2 and AVX-512 where the kernel set (kernel_set.h) names them; each
// gives the same bits.

namespace trialsim {

/// The sum over l in [0, count) of weighted[l] exp(-(y - x[l])^2 half_precision),
/// each exponential to a relative 1E-15 for exponents down to -40 (and held
/// there below).
double gaussian_sum(const double* x, const double* weighted, int count, double y, double half_precision);

} // namespace trialsim
