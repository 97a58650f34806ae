#include "numerics/gaussian_sum.h"

#include <bit>
#include <cstdint>

#include "numerics/kernel_set.h"
#include "numerics/x86_kernels.h"

namespace trialsim {

namespace {

// exp(-u) for u in [0, 40] to a relative 1E-15, lane by lane and without
// branches: 2^n times a Taylor polynomial of degree 12 on |r| <= ln 2 / 2.
// Written with the compiler's generic vectors, so it needs no processor
// check and compiles on every architecture; every lane goes through the same
// operations whatever the width, so a wider vector gives the same bits.
// (Vectors go by reference and through the builtin bit cast: no width
// depends on the calling convention.)
template <typename Doubles, typename Integers>
__attribute__((always_inline)) inline void exp_of_negative(const Doubles& u, Doubles& result)
{
    const Doubles limit = Doubles{} + 40.0;
    const Doubles x = -(u < limit ? u : limit);
    constexpr double log2e = 1.4426950408889634;
    constexpr double ln2_high = 0.6931471805598903; // ln 2 with its last 16 bits cleared
    constexpr double ln2_low = 5.497923018708371e-14;
    constexpr double shifter = 6755399441055744.0; // 1.5 * 2^52: rounds to an integer in the low bits
    const Doubles shifted = x * log2e + shifter;
    const Doubles n = shifted - shifter;
    const Doubles r = (x - n * ln2_high) - n * ln2_low;
    constexpr double coefficients[] = {1.0 / 479001600.0,
                                       1.0 / 39916800.0,
                                       1.0 / 3628800.0,
                                       1.0 / 362880.0,
                                       1.0 / 40320.0,
                                       1.0 / 5040.0,
                                       1.0 / 720.0,
                                       1.0 / 120.0,
                                       1.0 / 24.0,
                                       1.0 / 6.0,
                                       0.5,
                                       1.0,
                                       1.0};
    Doubles p = r * coefficients[0] + coefficients[1];
    for (int i = 2; i < 13; ++i) p = p * r + coefficients[i];
    const Integers exponent = __builtin_bit_cast(Integers, shifted) - std::bit_cast<std::int64_t>(shifter);
    const Integers scale_bits = (exponent + 1023) << 52;
    result = p * __builtin_bit_cast(Doubles, scale_bits);
}

using Doubles = double __attribute__((vector_size(16)));
using Integers = std::int64_t __attribute__((vector_size(16)));

// The pairs from l on, into `first`.
__attribute__((always_inline)) inline void add_pairs(const double* x, const double* weighted, int l, int count,
                                                     double y, double half_precision, Doubles& first)
{
    for (; l < count; l += 2) {
        const bool pair = l + 1 < count;
        const Doubles d = y - Doubles{x[l], pair ? x[l + 1] : y};
        Doubles e;
        exp_of_negative<Doubles, Integers>(d * d * half_precision, e);
        first += Doubles{weighted[l], pair ? weighted[l + 1] : 0.0} * e;
    }
}

// Two lanes at a time, in two sums: points 4m and 4m + 1 go to the first,
// 4m + 2 and 4m + 3 to the second, and the pairs left over to the first.
double gaussian_sum_pairs(const double* x, const double* weighted, int count, double y, double half_precision)
{
    Doubles first = {0.0, 0.0};
    Doubles second = {0.0, 0.0};
    int l = 0;
    for (; l + 4 <= count; l += 4) {
        const Doubles d1 = y - Doubles{x[l], x[l + 1]};
        const Doubles d2 = y - Doubles{x[l + 2], x[l + 3]};
        Doubles e1;
        Doubles e2;
        exp_of_negative<Doubles, Integers>(d1 * d1 * half_precision, e1);
        exp_of_negative<Doubles, Integers>(d2 * d2 * half_precision, e2);
        first += Doubles{weighted[l], weighted[l + 1]} * e1;
        second += Doubles{weighted[l + 2], weighted[l + 3]} * e2;
    }
    add_pairs(x, weighted, l, count, y, half_precision, first);
    const Doubles sums = first + second;
    return sums[0] + sums[1];
}

#if TRIALSIM_X86_KERNELS
// gaussian_sum_pairs with both sums in one vector of four lanes (the first
// in lanes 0 and 1, the second in 2 and 3): each lane adds the same terms in
// the same order, so the sum has the same bits.
using Doubles4 = double __attribute__((vector_size(32)));
using Integers4 = std::int64_t __attribute__((vector_size(32)));

// The groups of four from l on into the four sums, then the pairs left over
// into the first two lanes; the total.
__attribute__((always_inline)) inline double add_fours(const double* x, const double* weighted, int l, int count,
                                                       double y, double half_precision, Doubles4& sums)
{
    for (; l + 4 <= count; l += 4) {
        const Doubles4 d = y - Doubles4{x[l], x[l + 1], x[l + 2], x[l + 3]};
        Doubles4 e;
        exp_of_negative<Doubles4, Integers4>(d * d * half_precision, e);
        sums += Doubles4{weighted[l], weighted[l + 1], weighted[l + 2], weighted[l + 3]} * e;
    }
    Doubles first = {sums[0], sums[1]};
    const Doubles second = {sums[2], sums[3]};
    add_pairs(x, weighted, l, count, y, half_precision, first);
    const Doubles total = first + second;
    return total[0] + total[1];
}

__attribute__((target("avx2"))) double gaussian_sum_avx2(const double* x, const double* weighted, int count, double y,
                                                         double half_precision)
{
    Doubles4 sums = {0.0, 0.0, 0.0, 0.0};
    return add_fours(x, weighted, 0, count, y, half_precision, sums);
}

// gaussian_sum_avx2 with the exponentials of two blocks of four in one
// vector of eight lanes: each block's products are then added to the four
// sums in the same order as there, so the sum has the same bits.
using Doubles8 = double __attribute__((vector_size(64)));
using Integers8 = std::int64_t __attribute__((vector_size(64)));

__attribute__((target("avx512f,avx512vl,avx512dq,avx2"))) double
gaussian_sum_avx512(const double* x, const double* weighted, int count, double y, double half_precision)
{
    Doubles4 sums = {0.0, 0.0, 0.0, 0.0};
    int l = 0;
    for (; l + 8 <= count; l += 8) {
        Doubles8 points;
        Doubles8 weights;
        __builtin_memcpy(&points, x + l, sizeof points);
        __builtin_memcpy(&weights, weighted + l, sizeof weights);
        const Doubles8 d = y - points;
        Doubles8 e;
        exp_of_negative<Doubles8, Integers8>(d * d * half_precision, e);
        const Doubles8 terms = weights * e;
        sums += Doubles4{terms[0], terms[1], terms[2], terms[3]};
        sums += Doubles4{terms[4], terms[5], terms[6], terms[7]};
    }
    return add_fours(x, weighted, l, count, y, half_precision, sums);
}
#endif

} // namespace

double gaussian_sum(const double* x, const double* weighted, int count, double y, double half_precision)
{
#if TRIALSIM_X86_KERNELS
    switch (kernel_set()) {
    case KernelSet::avx512: return gaussian_sum_avx512(x, weighted, count, y, half_precision);
    case KernelSet::avx2: return gaussian_sum_avx2(x, weighted, count, y, half_precision);
    case KernelSet::scalar: break;
    }
#endif
    return gaussian_sum_pairs(x, weighted, count, y, half_precision);
}

} // namespace trialsim
