#pragma once
// The last steps that glibc's expf and powf share, in four and eight lanes:
// 2^(k/32) from the table with k added to the exponent bits, times the cubic
// 1 + c2 r + (c0 r + c1) r^2 in the reduced argument r. For the x86 kernels
// only (x86_kernels.h).

#include "numerics/x86_kernels.h"

#if !TRIALSIM_X86_KERNELS
#error "the x86 kernels' tail is for x86 builds with SIMD only"
#endif

#include <immintrin.h>

#include <cstdint>

#include "numerics/libm_exp2_table.h"

#define TRIALSIM_AVX2 __attribute__((target("avx2,fma")))
#define TRIALSIM_AVX512 __attribute__((target("avx512f,avx512vl,avx512dq,avx2,fma")))
#define TRIALSIM_INLINE inline __attribute__((always_inline))

namespace trialsim::x86 {

struct Exp2Cubic {
    double c0;
    double c1;
    double c2;
};

// The intrinsics of GCC 12 start from an undefined vector wherever a lane
// might be kept from it, which its flow warnings take for an uninitialised
// variable; every lane of these vectors is computed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

/// 2^(ki/32) (1 + c2 r + (c0 r + c1) r^2), rounded to single precision.
TRIALSIM_AVX2 TRIALSIM_INLINE __m128 exp2_tail(__m256i ki, __m256d r, const Exp2Cubic& c)
{
    __m256i t = _mm256_i64gather_epi64(reinterpret_cast<const long long*>(libm_exp2_table),
                                       _mm256_and_si256(ki, _mm256_set1_epi64x(31)), 8);
    t = _mm256_add_epi64(t, _mm256_slli_epi64(ki, 47));
    const __m256d s = _mm256_castsi256_pd(t);
    const __m256d z = _mm256_fmadd_pd(r, _mm256_set1_pd(c.c0), _mm256_set1_pd(c.c1));
    const __m256d r2 = _mm256_mul_pd(r, r);
    __m256d y = _mm256_fmadd_pd(r, _mm256_set1_pd(c.c2), _mm256_set1_pd(1.0));
    y = _mm256_fmadd_pd(z, r2, y);
    return _mm256_cvtpd_ps(_mm256_mul_pd(y, s));
}

/// The same in eight lanes; the table entry ki % 32 from two 16-entry
/// lookups on bits 0-3, bit 4 choosing.
TRIALSIM_AVX512 TRIALSIM_INLINE __m256 exp2_tail(__m512i ki, __m512d r, const Exp2Cubic& c)
{
    const __m512i low =
        _mm512_permutex2var_epi64(_mm512_load_si512(libm_exp2_table), ki, _mm512_load_si512(libm_exp2_table + 8));
    const __m512i high =
        _mm512_permutex2var_epi64(_mm512_load_si512(libm_exp2_table + 16), ki, _mm512_load_si512(libm_exp2_table + 24));
    __m512i t = _mm512_mask_blend_epi64(_mm512_test_epi64_mask(ki, _mm512_set1_epi64(16)), low, high);
    t = _mm512_add_epi64(t, _mm512_slli_epi64(ki, 47));
    const __m512d s = _mm512_castsi512_pd(t);
    const __m512d z = _mm512_fmadd_pd(r, _mm512_set1_pd(c.c0), _mm512_set1_pd(c.c1));
    const __m512d r2 = _mm512_mul_pd(r, r);
    __m512d y = _mm512_fmadd_pd(r, _mm512_set1_pd(c.c2), _mm512_set1_pd(1.0));
    y = _mm512_fmadd_pd(z, r2, y);
    return _mm512_cvtpd_ps(_mm512_mul_pd(y, s));
}

#pragma GCC diagnostic pop

} // namespace trialsim::x86
