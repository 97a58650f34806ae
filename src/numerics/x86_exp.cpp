// The exponential and the conditional density in AVX2 and AVX-512.
#include "numerics/x86_kernels.h"

#if TRIALSIM_X86_KERNELS

#include <bit>
#include <cstdint>

#include "numerics/normal_density.h"
#include "numerics/x86_exp2_tail.h"

namespace trialsim::x86 {

namespace {

// 25 ln 2 = 17.33 and a margin for the rounding of both exponentials.
constexpr float negligible_exponent_gap = 17.4f;

// expf's constants beside the shared table of 2^(i/32): N / ln 2; the shift
// that rounds to an integer; the cubic's coefficients scaled by N.
constexpr double inv_ln2_n = std::bit_cast<double>(std::uint64_t{0x40471547652b82fe});
constexpr double round_shift = std::bit_cast<double>(std::uint64_t{0x4338000000000000});
constexpr Exp2Cubic exp_cubic = {
    std::bit_cast<double>(std::uint64_t{0x3ebc6af84b912394}),
    std::bit_cast<double>(std::uint64_t{0x3f2ebfce50fac4f3}),
    std::bit_cast<double>(std::uint64_t{0x3f962e42ff0c52d6}),
};

// The intrinsics of GCC 12 start from an undefined vector wherever a lane
// might be kept from it, which its flow warnings take for an uninitialised
// variable; every lane of these vectors is computed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// ---- Four lanes (AVX2) ----------------------------------------------------

TRIALSIM_AVX2 __m128 exp4(__m128 x)
{
    const __m256d xd = _mm256_cvtps_pd(x);
    const __m256d shift = _mm256_set1_pd(round_shift);
    const __m256d inv = _mm256_set1_pd(inv_ln2_n);
    __m256d kd = _mm256_fmadd_pd(inv, xd, shift);
    const __m256i ki = _mm256_castpd_si256(kd);
    kd = _mm256_sub_pd(kd, shift);
    const __m256d r = _mm256_fmsub_pd(inv, xd, kd);
    return exp2_tail(ki, r, exp_cubic);
}

TRIALSIM_AVX2 __m256 exp8_avx2(__m256 x)
{
    const __m128 low = exp4(_mm256_castps256_ps128(x));
    const __m128 high = exp4(_mm256_extractf128_ps(x, 1));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
}

// The exponent of normal_density at eight arguments: -(0.5 a) a - ln sqrt(2 pi).
TRIALSIM_AVX2 TRIALSIM_INLINE __m256 density_exponent8(__m256 a)
{
    const __m256 half = _mm256_mul_ps(_mm256_set1_ps(0.5f), a);
    const __m256 negated = _mm256_xor_ps(half, _mm256_set1_ps(-0.0f));
    return _mm256_sub_ps(_mm256_mul_ps(negated, a), _mm256_set1_ps(log_sqrt_two_pi));
}

// normal_density from its exponent, in the lanes of `wanted` (all bits set)
// and 0 in the others: exp(exponent), 0 at exponents of -87 or less. Adds to
// `unusual` the lanes whose exponent is not a number.
TRIALSIM_AVX2 TRIALSIM_INLINE __m256 density8_avx2(__m256 exponent, __m256 wanted, int& unusual)
{
    const __m256 kept =
        _mm256_and_ps(wanted, _mm256_cmp_ps(exponent, _mm256_set1_ps(density_exponent_cut), _CMP_GT_OQ));
    unusual |= _mm256_movemask_ps(_mm256_cmp_ps(exponent, exponent, _CMP_UNORD_Q));
    if (_mm256_movemask_ps(kept) == 0) return _mm256_setzero_ps();
    // Lanes that are cut get the argument 0 so that the exponential stays on
    // its ordinary path; their result is replaced by 0.
    const __m256 safe = _mm256_and_ps(exponent, kept);
    return _mm256_and_ps(exp8_avx2(safe), kept);
}

// The lanes where the mirror term cannot change the sum plus + minus: its
// exponent lies more than 25 ln 2 (with room for expf's rounding) below the
// other's, so minus < plus 2^-25, below half a unit in the last place of plus,
// and plus + minus rounds to plus. Its exponential is then not needed.
TRIALSIM_AVX2 TRIALSIM_INLINE __m256 mirror_needed8(__m256 plus_exponent, __m256 minus_exponent)
{
    return _mm256_cmp_ps(_mm256_sub_ps(plus_exponent, minus_exponent), _mm256_set1_ps(negligible_exponent_gap),
                         _CMP_NGT_UQ);
}

// dens at eight points, one lane each: every lane takes the scalar steps in
// the scalar order, node after node.
TRIALSIM_AVX2 void conditional_density8_avx2(const ConditionalDensityTerms& t, const float* y, float* out)
{
    const __m256 yv = _mm256_loadu_ps(y);
    const __m256 sd = _mm256_set1_ps(t.sd);
    const __m256 all = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    __m256 sum = _mm256_setzero_ps();
    int unusual = 0;
    for (int l = 0; l < ConditionalDensityTerms::nodes; ++l) {
        const __m256 plus_exponent =
            density_exponent8(_mm256_div_ps(_mm256_sub_ps(_mm256_set1_ps(t.positive[l]), yv), sd));
        const __m256 minus_exponent =
            density_exponent8(_mm256_div_ps(_mm256_sub_ps(_mm256_set1_ps(t.negative[l]), yv), sd));
        const __m256 plus = density8_avx2(plus_exponent, all, unusual);
        const __m256 minus = density8_avx2(minus_exponent, mirror_needed8(plus_exponent, minus_exponent), unusual);
        sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_set1_ps(t.weighted[l]), _mm256_add_ps(plus, minus)));
    }
    _mm256_storeu_ps(out, _mm256_mul_ps(_mm256_set1_ps(t.scale), sum));
    if (unusual != 0)
        for (int i = 0; i < 8; ++i) out[i] = conditional_density(t, y[i]);
}

TRIALSIM_AVX2 void exp_lanes_avx2(const float* x, float* out, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_ps(out + i, exp8_avx2(_mm256_loadu_ps(x + i)));
    for (; i < n; ++i) out[i] = _mm_cvtss_f32(exp4(_mm_set1_ps(x[i])));
}

TRIALSIM_AVX2 void densities_avx2(const ConditionalDensityTerms& terms, const float* y, float* out, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) conditional_density8_avx2(terms, y + i, out + i);
    if (i == n) return;
    // The last points in a full vector whose spare lanes repeat the last point.
    float padded_y[8];
    float padded_out[8];
    for (int j = 0; j < 8; ++j) padded_y[j] = y[i + j < n ? i + j : n - 1];
    conditional_density8_avx2(terms, padded_y, padded_out);
    for (int j = 0; i + j < n; ++j) out[i + j] = padded_out[j];
}

// ---- Eight lanes (AVX-512) -------------------------------------------------

TRIALSIM_AVX512 __m256 exp8_avx512(__m256 x)
{
    const __m512d xd = _mm512_cvtps_pd(x);
    const __m512d shift = _mm512_set1_pd(round_shift);
    const __m512d inv = _mm512_set1_pd(inv_ln2_n);
    __m512d kd = _mm512_fmadd_pd(inv, xd, shift);
    const __m512i ki = _mm512_castpd_si512(kd);
    kd = _mm512_sub_pd(kd, shift);
    const __m512d r = _mm512_fmsub_pd(inv, xd, kd);
    return exp2_tail(ki, r, exp_cubic);
}

// The exponent of normal_density at sixteen arguments: -(0.5 a) a - ln sqrt(2 pi).
TRIALSIM_AVX512 TRIALSIM_INLINE __m512 density_exponent16(__m512 a)
{
    const __m512 half = _mm512_mul_ps(_mm512_set1_ps(0.5f), a);
    const __m512 negated = _mm512_xor_ps(half, _mm512_set1_ps(-0.0f));
    return _mm512_sub_ps(_mm512_mul_ps(negated, a), _mm512_set1_ps(log_sqrt_two_pi));
}

// normal_density from its exponent, as density8_avx2, in the lanes of
// `wanted`; 0 in the others.
TRIALSIM_AVX512 TRIALSIM_INLINE __m512 density16(__m512 exponent, __mmask16 wanted, __mmask16& unusual)
{
    const __mmask16 kept =
        static_cast<__mmask16>(wanted & _mm512_cmp_ps_mask(exponent, _mm512_set1_ps(density_exponent_cut), _CMP_GT_OQ));
    unusual = static_cast<__mmask16>(unusual | _mm512_cmp_ps_mask(exponent, exponent, _CMP_UNORD_Q));
    if (kept == 0) return _mm512_setzero_ps();
    const __m512 safe = _mm512_maskz_mov_ps(kept, exponent);
    __m256 low = _mm256_setzero_ps();
    __m256 high = _mm256_setzero_ps();
    if ((kept & 0x00ff) != 0) low = exp8_avx512(_mm512_castps512_ps256(safe));
    if ((kept & 0xff00) != 0) high = exp8_avx512(_mm512_extractf32x8_ps(safe, 1));
    return _mm512_maskz_mov_ps(kept, _mm512_insertf32x8(_mm512_castps256_ps512(low), high, 1));
}

// The lanes whose mirror term counts, as mirror_needed8.
TRIALSIM_AVX512 TRIALSIM_INLINE __mmask16 mirror_needed16(__m512 plus_exponent, __m512 minus_exponent)
{
    return _mm512_cmp_ps_mask(_mm512_sub_ps(plus_exponent, minus_exponent), _mm512_set1_ps(negligible_exponent_gap),
                              _CMP_NGT_UQ);
}

// dens at sixteen points, as conditional_density8_avx2.
TRIALSIM_AVX512 void conditional_density16(const ConditionalDensityTerms& t, const float* y, float* out)
{
    const __m512 yv = _mm512_loadu_ps(y);
    const __m512 sd = _mm512_set1_ps(t.sd);
    __m512 sum = _mm512_setzero_ps();
    __mmask16 unusual = 0;
    for (int l = 0; l < ConditionalDensityTerms::nodes; ++l) {
        const __m512 plus_exponent =
            density_exponent16(_mm512_div_ps(_mm512_sub_ps(_mm512_set1_ps(t.positive[l]), yv), sd));
        const __m512 minus_exponent =
            density_exponent16(_mm512_div_ps(_mm512_sub_ps(_mm512_set1_ps(t.negative[l]), yv), sd));
        const __m512 plus = density16(plus_exponent, 0xffff, unusual);
        const __m512 minus = density16(minus_exponent, mirror_needed16(plus_exponent, minus_exponent), unusual);
        sum = _mm512_add_ps(sum, _mm512_mul_ps(_mm512_set1_ps(t.weighted[l]), _mm512_add_ps(plus, minus)));
    }
    _mm512_storeu_ps(out, _mm512_mul_ps(_mm512_set1_ps(t.scale), sum));
    if (unusual != 0)
        for (int i = 0; i < 16; ++i) out[i] = conditional_density(t, y[i]);
}

TRIALSIM_AVX512 void exp_lanes_avx512(const float* x, float* out, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_ps(out + i, exp8_avx512(_mm256_loadu_ps(x + i)));
    for (; i < n; ++i) out[i] = _mm256_cvtss_f32(exp8_avx512(_mm256_set1_ps(x[i])));
}

TRIALSIM_AVX512 void densities_avx512(const ConditionalDensityTerms& terms, const float* y, float* out, int n)
{
    int i = 0;
    for (; i + 16 <= n; i += 16) conditional_density16(terms, y + i, out + i);
    if (i == n) return;
    // The last points in a full vector whose spare lanes repeat the last point.
    float padded_y[16];
    float padded_out[16];
    for (int j = 0; j < 16; ++j) padded_y[j] = y[i + j < n ? i + j : n - 1];
    if (n - i <= 8)
        conditional_density8_avx2(terms, padded_y, padded_out);
    else
        conditional_density16(terms, padded_y, padded_out);
    for (int j = 0; i + j < n; ++j) out[i + j] = padded_out[j];
}

#pragma GCC diagnostic pop

} // namespace

void exp_avx2(const float* x, float* out, int n) { exp_lanes_avx2(x, out, n); }
void exp_avx512(const float* x, float* out, int n) { exp_lanes_avx512(x, out, n); }

void conditional_densities_avx2(const ConditionalDensityTerms& terms, const float* y, float* out, int n)
{
    densities_avx2(terms, y, out, n);
}

void conditional_densities_avx512(const ConditionalDensityTerms& terms, const float* y, float* out, int n)
{
    densities_avx512(terms, y, out, n);
}

} // namespace trialsim::x86

#endif
