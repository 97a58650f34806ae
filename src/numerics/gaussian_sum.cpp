#include "numerics/gaussian_sum.h"

#include <bit>
#include <cstdint>

namespace trialsim {

namespace {

// exp(-u) for u in [0, 40] to a relative 1E-15, two at a time and without
// branches: 2^n times a Taylor polynomial of degree 12 on |r| <= ln 2 / 2.
// Written with the compiler's generic vectors, so it needs no processor
// check and compiles on every architecture.
using Doubles = double __attribute__((vector_size(16)));
using Integers = std::int64_t __attribute__((vector_size(16)));

inline Doubles exp_of_negative(Doubles u)
{
    const Doubles limit = {40.0, 40.0};
    const Doubles x = -(u < limit ? u : limit);
    constexpr double log2e = 1.4426950408889634;
    constexpr double ln2_high = 0.6931471805598903;  // ln 2 with its last 16 bits cleared
    constexpr double ln2_low = 5.497923018708371e-14;
    constexpr double shifter = 6755399441055744.0;  // 1.5 * 2^52: rounds to an integer in the low bits
    const Doubles shifted = x * log2e + shifter;
    const Doubles n = shifted - shifter;
    const Doubles r = (x - n * ln2_high) - n * ln2_low;
    constexpr double coefficients[] = {1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0,
                                       1.0 / 40320.0,     1.0 / 5040.0,     1.0 / 720.0,     1.0 / 120.0,
                                       1.0 / 24.0,        1.0 / 6.0,        0.5,             1.0,
                                       1.0};
    Doubles p = r * coefficients[0] + coefficients[1];
    for (int i = 2; i < 13; ++i) p = p * r + coefficients[i];
    const Integers exponent = std::bit_cast<Integers>(shifted) - std::bit_cast<std::int64_t>(shifter);
    const Integers scale_bits = (exponent + 1023) << 52;
    return p * std::bit_cast<Doubles>(scale_bits);
}

} // namespace

double gaussian_sum(const double* x, const double* weighted, int count, double y, double half_precision)
{
    Doubles first = {0.0, 0.0};
    Doubles second = {0.0, 0.0};
    int l = 0;
    for (; l + 4 <= count; l += 4) {
        const Doubles d1 = y - Doubles{x[l], x[l + 1]};
        const Doubles d2 = y - Doubles{x[l + 2], x[l + 3]};
        first += Doubles{weighted[l], weighted[l + 1]} * exp_of_negative(d1 * d1 * half_precision);
        second += Doubles{weighted[l + 2], weighted[l + 3]} * exp_of_negative(d2 * d2 * half_precision);
    }
    for (; l < count; l += 2) {
        const bool pair = l + 1 < count;
        const Doubles d = y - Doubles{x[l], pair ? x[l + 1] : y};
        first += Doubles{weighted[l], pair ? weighted[l + 1] : 0.0} * exp_of_negative(d * d * half_precision);
    }
    const Doubles sums = first + second;
    return sums[0] + sums[1];
}

} // namespace trialsim
