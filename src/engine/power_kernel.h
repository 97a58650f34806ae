#pragma once
// std::pow(float, float) for many bases and one exponent at once, with the
// bits of this platform's std::pow.
//
// std::pow(float, float) of glibc on x86-64 (version 2.28 on) computes, for a
// positive normal base, log2(x) from a table of 16 entries and a polynomial,
// multiplies by y and takes 2^(y log2 x) from a table of 32 entries and a
// cubic, all in double precision; on processors with AVX2 and FMA the library
// runs a build of it with fused multiply-adds. The vectorised power here is
// that computation, four or eight lanes at a time, with the same constants and
// the same fused operations. Lanes the library would take off its ordinary
// path (a base that is zero, subnormal, negative, infinite or not a number;
// |y log2 x| of 126 or more) and exponents of 0, infinity or not a number are
// handed to std::pow itself. The tests compare the kernels with std::pow at
// every float of [0, 1] for the exponents of the benchmark designs (at a dense
// subset of them in the suite) and at random bases and exponents.

namespace trialsim {

enum class PowerKernel {
    scalar,  // std::pow
    avx2,    // four lanes of double precision
    avx512,  // eight lanes of double precision
};

/// The fastest kernel that gives std::pow's bits on this processor (the
/// library's fused build runs exactly where AVX2 and FMA are usable) and that
/// agrees with this process's std::pow on a probe of bases and exponents,
/// checked once; scalar when no vectorised one does.
PowerKernel usable_power_kernel();

/// Whether `kernel` runs on this processor (the scalar one always does).
bool power_kernel_runs(PowerKernel kernel);

/// out[i] = std::pow(x[i], y) for i in [0, n); only where
/// power_kernel_runs(kernel).
void vector_pow(PowerKernel kernel, const float* x, float y, float* out, int n);

} // namespace trialsim
