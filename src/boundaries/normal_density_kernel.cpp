#include "boundaries/normal_density_kernel.h"

#include <immintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "boundaries/normal_distribution.h"

namespace trialsim {

namespace {

// glibc's __exp2f_data as expf reads it: 2^(i/32) with i << 47 taken off the
// bits, so that adding k << 47 gives 2^(k/32); N / ln 2; the shift that rounds
// to an integer; the cubic's coefficients scaled by N.
alignas(32) constexpr std::uint64_t exp_table[32] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51, 0x3fef72b83c7d517b,
    0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1, 0x3fef06fe0a31b715, 0x3feef1a7373aa9cb,
    0x3feedea64c123422, 0x3feece086061892d, 0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429,
    0x3feea47eb03a5585, 0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
    0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d, 0x3feee89f995ad3ad,
    0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069, 0x3fef5818dcfba487, 0x3fef7c97337b9b5f,
    0x3fefa4afa2a490da, 0x3fefd0765b6e4540,
};
constexpr double inv_ln2_n = std::bit_cast<double>(std::uint64_t{0x40471547652b82fe});
constexpr double round_shift = std::bit_cast<double>(std::uint64_t{0x4338000000000000});
constexpr double c0 = std::bit_cast<double>(std::uint64_t{0x3ebc6af84b912394});
constexpr double c1 = std::bit_cast<double>(std::uint64_t{0x3f2ebfce50fac4f3});
constexpr double c2 = std::bit_cast<double>(std::uint64_t{0x3f962e42ff0c52d6});

// The one argument in (-87, -0.9189385] where the unfused build rounds
// differently: there the fused build gives 0x1.f45326p-92, the unfused one
// 0x1.f45324p-92.
constexpr float probe_argument = -0x1.f8cbb2p+5f;
constexpr float probe_fused = 0x1.f45326p-92f;

// Mirrors of normal_density's constants (normal_distribution.cpp).
constexpr float log_sqrt_two_pi = 0.9189385f;
constexpr float density_exponent_cut = -87.0f;

__attribute__((target("avx2,fma"))) __m128 exp4(__m128 x)
{
    const __m256d xd = _mm256_cvtps_pd(x);
    const __m256d shift = _mm256_set1_pd(round_shift);
    const __m256d inv = _mm256_set1_pd(inv_ln2_n);
    __m256d kd = _mm256_fmadd_pd(inv, xd, shift);
    const __m256i ki = _mm256_castpd_si256(kd);
    kd = _mm256_sub_pd(kd, shift);
    const __m256d r = _mm256_fmsub_pd(inv, xd, kd);
    const __m256i index = _mm256_and_si256(ki, _mm256_set1_epi64x(31));
    __m256i t = _mm256_i64gather_epi64(reinterpret_cast<const long long*>(exp_table), index, 8);
    t = _mm256_add_epi64(t, _mm256_slli_epi64(ki, 47));
    const __m256d s = _mm256_castsi256_pd(t);
    const __m256d z = _mm256_fmadd_pd(r, _mm256_set1_pd(c0), _mm256_set1_pd(c1));
    const __m256d r2 = _mm256_mul_pd(r, r);
    __m256d y = _mm256_fmadd_pd(r, _mm256_set1_pd(c2), _mm256_set1_pd(1.0));
    y = _mm256_fmadd_pd(z, r2, y);
    y = _mm256_mul_pd(y, s);
    return _mm256_cvtpd_ps(y);
}

__attribute__((target("avx2,fma"))) __m256 exp8(__m256 x)
{
    const __m128 low = exp4(_mm256_castps256_ps128(x));
    const __m128 high = exp4(_mm256_extractf128_ps(x, 1));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
}

// normal_density of eight arguments: exp(-(0.5 a) a - ln sqrt(2 pi)), 0 at
// exponents of -87 or less. Sets `unusual` when an exponent is not a number.
__attribute__((target("avx2,fma"))) __m256 density8(__m256 a, bool& unusual)
{
    const __m256 half = _mm256_mul_ps(_mm256_set1_ps(0.5f), a);
    const __m256 negated = _mm256_xor_ps(half, _mm256_set1_ps(-0.0f));
    const __m256 exponent = _mm256_sub_ps(_mm256_mul_ps(negated, a), _mm256_set1_ps(log_sqrt_two_pi));
    const __m256 kept = _mm256_cmp_ps(exponent, _mm256_set1_ps(density_exponent_cut), _CMP_GT_OQ);
    const __m256 nan = _mm256_cmp_ps(exponent, exponent, _CMP_UNORD_Q);
    unusual = unusual || _mm256_movemask_ps(nan) != 0;
    // Lanes that are cut get the argument 0 so that the exponential stays on
    // its ordinary path; their result is replaced by 0.
    const __m256 safe = _mm256_and_ps(exponent, kept);
    return _mm256_and_ps(exp8(safe), kept);
}

float scalar_conditional_density(const ConditionalDensityTerms& t, float y)
{
    float sum = 0.0f;
    for (int l = 0; l < 12; ++l)
        sum = sum + t.weighted[l] * (normal_density((t.positive[l] - y) / t.sd) +
                                     normal_density((t.negative[l] - y) / t.sd));
    return t.scale * sum;
}

__attribute__((target("avx2,fma"))) float conditional_density(const ConditionalDensityTerms& t, float y)
{
    const __m256 yv = _mm256_set1_ps(y);
    const __m256 sd = _mm256_set1_ps(t.sd);
    // Nodes 1..8 in two vectors (plus and minus), nodes 9..12 in one.
    const __m256 plus = _mm256_loadu_ps(t.positive);
    const __m256 minus = _mm256_loadu_ps(t.negative);
    const __m256 tail = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(t.positive + 8)),
                                             _mm_loadu_ps(t.negative + 8), 1);
    bool unusual = false;
    const __m256 d_plus = density8(_mm256_div_ps(_mm256_sub_ps(plus, yv), sd), unusual);
    const __m256 d_minus = density8(_mm256_div_ps(_mm256_sub_ps(minus, yv), sd), unusual);
    const __m256 d_tail = density8(_mm256_div_ps(_mm256_sub_ps(tail, yv), sd), unusual);
    if (unusual) return scalar_conditional_density(t, y);
    alignas(32) float terms[12];
    _mm256_store_ps(terms, _mm256_mul_ps(_mm256_loadu_ps(t.weighted), _mm256_add_ps(d_plus, d_minus)));
    const __m128 tail_sum = _mm_add_ps(_mm256_castps256_ps128(d_tail), _mm256_extractf128_ps(d_tail, 1));
    _mm_store_ps(terms + 8, _mm_mul_ps(_mm_loadu_ps(t.weighted + 8), tail_sum));
    float sum = 0.0f;
    for (float term : terms) sum = sum + term;
    return t.scale * sum;
}

} // namespace

bool vector_density_usable()
{
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return false;
    volatile float argument = probe_argument;  // evaluated by the library at run time
    return std::bit_cast<std::uint32_t>(std::exp(static_cast<float>(argument))) ==
           std::bit_cast<std::uint32_t>(probe_fused);
}

__attribute__((target("avx2,fma"))) void vector_exp(const float* x, float* out, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_ps(out + i, exp8(_mm256_loadu_ps(x + i)));
    for (; i < n; ++i) out[i] = _mm_cvtss_f32(exp4(_mm_set1_ps(x[i])));
}

__attribute__((target("avx2,fma"))) void vector_conditional_density(const ConditionalDensityTerms& terms,
                                                                      const float* y, float* out, int n)
{
    for (int i = 0; i < n; ++i) out[i] = conditional_density(terms, y[i]);
}

} // namespace trialsim
