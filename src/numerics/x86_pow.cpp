// std::pow(float, float) of many bases and one exponent in AVX2 and AVX-512.
#include "numerics/x86_kernels.h"

#if TRIALSIM_X86_KERNELS

#include <bit>
#include <cmath>
#include <cstdint>

#include "numerics/x86_exp2_tail.h"

namespace trialsim::x86 {

namespace {

// glibc's __powf_log2_data: per interval of the mantissa 1/c and log2(c),
// and the coefficients of log1p(r)/ln 2; the interval boundaries start at
// 0x3f330000.
alignas(64) constexpr std::uint64_t inverse_c[16] = {
    0x3ff661ec79f8f3be, 0x3ff571ed4aaf883d, 0x3ff49539f0f010b0, 0x3ff3c995b0b80385,
    0x3ff30d190c8864a5, 0x3ff25e227b0b8ea0, 0x3ff1bb4a4a1a343f, 0x3ff12358f08ae5ba,
    0x3ff0953f419900a7, 0x3ff0000000000000, 0x3fee608cfd9a47ac, 0x3feca4b31f026aa0,
    0x3feb2036576afce6, 0x3fe9c2d163a1aa2d, 0x3fe886e6037841ed, 0x3fe767dcf5534862,
};
// Both tables are read with the same 4-bit interval index; alignas(64) lets pow8 load each
// eight-entry half with aligned 512-bit loads.
alignas(64) constexpr std::uint64_t log2_c[16] = {
    0xbfdefec65b963019, 0xbfdb0b6832d4fca4, 0xbfd7418b0a1fb77b, 0xbfd39de91a6dcf7b,
    0xbfd01d9bf3f2b631, 0xbfc97c1d1b3b7af0, 0xbfc2f9e393af3c9f, 0xbfb960cbbf788d5c,
    0xbfaa6f9db6475fce, 0x0000000000000000, 0x3fb338ca9f24f53d, 0x3fc476a9543891ba,
    0x3fce840b4ac4e4d2, 0x3fd40645f0c6651c, 0x3fd88e9c2c1b9ff8, 0x3fdce0a44eb17bcc,
};
// Evaluated as y0 + a4 r + r^2 (a2 r + a3) + r^4 (a0 r + a1): a4 is the linear term and a0 the
// highest, and the three parts stay independent until the last two fused steps.
constexpr double a0 = std::bit_cast<double>(std::uint64_t{0x3fd27616c9496e0b});
constexpr double a1 = std::bit_cast<double>(std::uint64_t{0xbfd71969a075c67a});
constexpr double a2 = std::bit_cast<double>(std::uint64_t{0x3fdec70a6ca7badd});
constexpr double a3 = std::bit_cast<double>(std::uint64_t{0xbfe7154748bef6c8});
constexpr double a4 = std::bit_cast<double>(std::uint64_t{0x3ff71547652ab82b});
// Subtracted from the base's bits first, so the interval index and the exponent k count from the
// first interval boundary.
constexpr std::uint32_t interval_offset = 0x3f330000;

// powf's constants beside the shared table of 2^(i/32): the shift that
// rounds to a multiple of 1/32, and the unscaled cubic.
constexpr double shift_scaled = std::bit_cast<double>(std::uint64_t{0x42e8000000000000});
constexpr Exp2Cubic pow_cubic = {
    std::bit_cast<double>(std::uint64_t{0x3fac6af84b912394}),
    std::bit_cast<double>(std::uint64_t{0x3fcebfce50fac4f3}),
    std::bit_cast<double>(std::uint64_t{0x3fe62e42ff0c52d6}),
};

// Bits 47 to 62 of |y log2 x| from which the library leaves its ordinary path
// (126 and more).
constexpr std::uint64_t large_product = 0x80bf;

// The intrinsics of GCC 12 start from an undefined vector wherever a lane
// might be kept from it, which its flow warnings take for an uninitialised
// variable; every lane of these vectors is computed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// ---- Four lanes (AVX2) ----------------------------------------------------

// std::pow of four bases; `unusual` gets a bit for each lane the library
// would take off its ordinary path.
TRIALSIM_AVX2 __m128 pow4(__m128i ix, __m256d y, int& unusual)
{
    // An unsigned range test built from signed compares. Subtracting 0x00800000 wraps the bits
    // below the range to the top, and flipping the sign bit on both sides makes signed
    // greater-than act as unsigned, so one compare flags bases on either side of the range.
    const __m128i off_path = _mm_cmpgt_epi32(
        _mm_xor_si128(_mm_sub_epi32(ix, _mm_set1_epi32(0x00800000)), _mm_set1_epi32(static_cast<int>(0x80000000u))),
        _mm_set1_epi32(static_cast<int>(0x7effffffu ^ 0x80000000u)));
    // tmp yields the interval index (bits 19 to 22) and top, the bits above the mantissa. iz = ix
    // - top keeps the mantissa. k is shifted arithmetically so its sign stays, and it is the power
    // of two with x = 2^k · z.
    const __m128i tmp = _mm_sub_epi32(ix, _mm_set1_epi32(static_cast<int>(interval_offset)));
    const __m128i index = _mm_and_si128(_mm_srli_epi32(tmp, 19), _mm_set1_epi32(15));
    const __m128i top = _mm_and_si128(tmp, _mm_set1_epi32(static_cast<int>(0xff800000u)));
    const __m128i iz = _mm_sub_epi32(ix, top);
    const __m128i k = _mm_srai_epi32(top, 23);
    const __m256d z = _mm256_cvtps_pd(_mm_castsi128_ps(iz));
    const __m256d invc = _mm256_i32gather_pd(reinterpret_cast<const double*>(inverse_c), index, 8);
    const __m256d logc = _mm256_i32gather_pd(reinterpret_cast<const double*>(log2_c), index, 8);
    // Computed in double precision: r = z·(1/c) - 1 in one fused step, then log2 x = k + log2 c +
    // polynomial(r).
    const __m256d r = _mm256_fmadd_pd(z, invc, _mm256_set1_pd(-1.0));
    const __m256d y0 = _mm256_add_pd(_mm256_cvtepi32_pd(k), logc);
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d poly_y = _mm256_fmadd_pd(r, _mm256_set1_pd(a0), _mm256_set1_pd(a1));
    const __m256d p = _mm256_fmadd_pd(r, _mm256_set1_pd(a2), _mm256_set1_pd(a3));
    const __m256d r4 = _mm256_mul_pd(r2, r2);
    __m256d q = _mm256_fmadd_pd(r, _mm256_set1_pd(a4), y0);
    q = _mm256_fmadd_pd(r2, p, q);
    const __m256d log2x = _mm256_fmadd_pd(poly_y, r4, q);
    const __m256d ylogx = _mm256_mul_pd(y, log2x);

    // Bits 47 to 62 leave out the sign, so this reads |y log2 x|. AVX2 has no 64-bit
    // greater-or-equal compare, so it tests greater-than large_product - 1 with a signed compare;
    // this is exact because the masked value is at most 0xffff.
    const __m256i high =
        _mm256_and_si256(_mm256_srli_epi64(_mm256_castpd_si256(ylogx), 47), _mm256_set1_epi64x(0xffff));
    const __m256i large = _mm256_cmpgt_epi64(high, _mm256_set1_epi64x(static_cast<long long>(large_product - 1)));
    // Bit i of unusual is lane i, set by either test; both masks are all-ones in each flagged
    // lane, and movemask keeps the sign bit of each lane.
    unusual = _mm_movemask_ps(_mm_castsi128_ps(off_path)) | _mm256_movemask_pd(_mm256_castsi256_pd(large));

    const __m256d shift = _mm256_set1_pd(shift_scaled);
    // Adding shift_scaled rounds y log2 x to a multiple of 1/32 and leaves 32 times that multiple
    // in the double's low bits, which ki reads. Subtracting the shift back gives the rounded
    // value, and rr is the remainder passed to exp2_tail.
    __m256d kd = _mm256_add_pd(ylogx, shift);
    const __m256i ki = _mm256_castpd_si256(kd);
    kd = _mm256_sub_pd(kd, shift);
    const __m256d rr = _mm256_sub_pd(ylogx, kd);
    return exp2_tail(ki, rr, pow_cubic);
}

TRIALSIM_AVX2 void pow_lanes_avx2(const float* x, float y, float* out, int n)
{
    const __m256d yd = _mm256_set1_pd(static_cast<double>(y));
    int i = 0;
    // The float bits are loaded as integers for pow4. With n = 10, passes start at 0 and 4, and
    // elements 8 and 9 go to the scalar loop.
    for (; i + 4 <= n; i += 4) {
        int unusual = 0;
        _mm_storeu_ps(out + i, pow4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)), yd, unusual));
        // Flagged lanes are recomputed with std::pow, over the value pow4 stored; the loop ends as
        // soon as no flag bits remain.
        for (int lane = 0; unusual != 0; ++lane, unusual >>= 1)
            if ((unusual & 1) != 0) out[i + lane] = std::pow(x[i + lane], y);
    }
    for (; i < n; ++i) out[i] = std::pow(x[i], y);
}

// ---- Eight lanes (AVX-512) -------------------------------------------------

TRIALSIM_AVX512 __m256 pow8(__m256i ix, __m512d y, unsigned& unusual)
{
    // The same range test as in pow4, done with a direct unsigned compare.
    const __mmask8 off_path =
        _mm256_cmpgt_epu32_mask(_mm256_sub_epi32(ix, _mm256_set1_epi32(0x00800000)), _mm256_set1_epi32(0x7effffff));
    const __m256i tmp = _mm256_sub_epi32(ix, _mm256_set1_epi32(static_cast<int>(interval_offset)));
    const __m512i index = _mm512_cvtepu32_epi64(_mm256_and_si256(_mm256_srli_epi32(tmp, 19), _mm256_set1_epi32(15)));
    const __m256i top = _mm256_and_si256(tmp, _mm256_set1_epi32(static_cast<int>(0xff800000u)));
    const __m256i iz = _mm256_sub_epi32(ix, top);
    const __m256i k = _mm256_srai_epi32(top, 23);
    const __m512d z = _mm512_cvtps_pd(_mm256_castsi256_ps(iz));
    // No gather here: permutex2var picks from the two eight-entry halves by the low four bits of
    // each 64-bit index.
    const __m512d invc = _mm512_permutex2var_pd(_mm512_load_pd(reinterpret_cast<const double*>(inverse_c)), index,
                                                _mm512_load_pd(reinterpret_cast<const double*>(inverse_c + 8)));
    const __m512d logc = _mm512_permutex2var_pd(_mm512_load_pd(reinterpret_cast<const double*>(log2_c)), index,
                                                _mm512_load_pd(reinterpret_cast<const double*>(log2_c + 8)));
    const __m512d r = _mm512_fmadd_pd(z, invc, _mm512_set1_pd(-1.0));
    const __m512d y0 = _mm512_add_pd(_mm512_cvtepi32_pd(k), logc);
    const __m512d r2 = _mm512_mul_pd(r, r);
    const __m512d poly_y = _mm512_fmadd_pd(r, _mm512_set1_pd(a0), _mm512_set1_pd(a1));
    const __m512d p = _mm512_fmadd_pd(r, _mm512_set1_pd(a2), _mm512_set1_pd(a3));
    const __m512d r4 = _mm512_mul_pd(r2, r2);
    __m512d q = _mm512_fmadd_pd(r, _mm512_set1_pd(a4), y0);
    q = _mm512_fmadd_pd(r2, p, q);
    const __m512d log2x = _mm512_fmadd_pd(poly_y, r4, q);
    const __m512d ylogx = _mm512_mul_pd(y, log2x);

    const __m512i high = _mm512_and_si512(_mm512_srli_epi64(_mm512_castpd_si512(ylogx), 47), _mm512_set1_epi64(0xffff));
    // AVX-512 compares unsigned greater-or-equal directly, which is the same test pow4 makes.
    const __mmask8 large = _mm512_cmpge_epu64_mask(high, _mm512_set1_epi64(static_cast<long long>(large_product)));
    unusual = static_cast<unsigned>(off_path | large);

    const __m512d shift = _mm512_set1_pd(shift_scaled);
    __m512d kd = _mm512_add_pd(ylogx, shift);
    const __m512i ki = _mm512_castpd_si512(kd);
    kd = _mm512_sub_pd(kd, shift);
    const __m512d rr = _mm512_sub_pd(ylogx, kd);
    return exp2_tail(ki, rr, pow_cubic);
}

TRIALSIM_AVX512 void pow_lanes_avx512(const float* x, float y, float* out, int n)
{
    const __m512d yd = _mm512_set1_pd(static_cast<double>(y));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        unsigned unusual = 0;
        _mm256_storeu_ps(out + i, pow8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + i)), yd, unusual));
        for (int lane = 0; unusual != 0; ++lane, unusual >>= 1)
            if ((unusual & 1) != 0) out[i + lane] = std::pow(x[i + lane], y);
    }
    // The last one to seven bases go through the AVX2 path; with n = 13 that is one four-lane pass
    // and one scalar call.
    if (i < n) pow_lanes_avx2(x + i, y, out + i, n - i);
}

#pragma GCC diagnostic pop

} // namespace

void pow_avx2(const float* x, float y, float* out, int n) { pow_lanes_avx2(x, y, out, n); }
void pow_avx512(const float* x, float y, float* out, int n) { pow_lanes_avx512(x, y, out, n); }

} // namespace trialsim::x86

#endif
