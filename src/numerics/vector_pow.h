#pragma once
// std::pow(float, float) for many bases and one exponent at once, with the
// bits of this platform's std::pow.
//
// std::pow(float, float) of glibc on x86-64 (version 2.28 on) computes, for a
// positive normal base, log2(x) from a table of 16 entries and a polynomial,
// multiplies by y and takes 2^(y log2 x) from a table of 32 entries and a
// cubic, all in double precision; on processors with AVX2 and FMA the library
// runs a build of it with fused multiply-adds. The vectorised power is that
// computation, four or eight lanes at a time, with the same constants and the
// same fused operations. Lanes the library would take off its ordinary path
// (a base that is zero, subnormal, negative, infinite or not a number;
// |y log2 x| of 126 or more) and exponents of 0, infinity or not a number are
// handed to std::pow itself.

#include "numerics/kernel_set.h"

namespace trialsim {

/// out[i] = std::pow(x[i], y) for i in [0, n); `set` must run here
/// (processor_runs).
void vector_pow(KernelSet set, const float* x, float y, float* out, int n);

} // namespace trialsim
