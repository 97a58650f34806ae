// The analysis set's pick with AVX-512 compress stores.
#include "numerics/x86_kernels.h"

#if TRIALSIM_X86_KERNELS

#include <immintrin.h>

namespace trialsim::x86 {

namespace {

__attribute__((target("avx512f,avx512vl,avx512bw,avx512vbmi2"))) int pick_lanes(const SetColumns& c, int candidates,
                                                                                float t, bool final, PickedList out)
{
    const __m512 tv = _mm512_set1_ps(t);
    int k = 0;
    int i = 0;
    for (; i + 16 <= candidates; i += 16) {
        const __m512 censoring = _mm512_loadu_ps(c.censoring + i);
        const __m512 d = _mm512_sub_ps(tv, _mm512_loadu_ps(c.entry + i));
        const __mmask16 past_censoring = _mm512_cmp_ps_mask(d, censoring, _CMP_GT_OQ);
        const __m512 a = _mm512_mask_blend_ps(past_censoring, d, censoring);
        const __mmask16 in_set = _mm512_cmp_ps_mask(a, _mm512_setzero_ps(), _CMP_GT_OQ);
        const __mmask16 is_final =
            static_cast<__mmask16>(past_censoring | _mm512_cmp_ps_mask(d, _mm512_loadu_ps(c.event + i), _CMP_GE_OQ));
        const __mmask16 keep = static_cast<__mmask16>(in_set & (final ? is_final : static_cast<__mmask16>(~is_final)));
        // Compressed in a register and stored whole: a compress store to
        // memory is microcoded and many times slower on some processors.
        // The lanes past the picked ones land at most on entry i + 15, which
        // the list has room for and later picks overwrite.
        _mm512_storeu_ps(out.times + k, _mm512_maskz_compress_ps(keep, final ? _mm512_loadu_ps(c.final_time + i) : d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.codes + k),
                         _mm_maskz_compress_epi8(keep, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.code + i))));
        _mm512_storeu_si512(out.subjects + k, _mm512_maskz_compress_epi32(keep, _mm512_loadu_si512(c.subject + i)));
        k += __builtin_popcount(keep);
    }
    for (; i < candidates; ++i) {
        const SetStanding s = set_standing(t, c.entry[i], c.event[i], c.censoring[i]);
        if (!s.in_set || s.final != final) continue;
        out.times[k] = final ? c.final_time[i] : s.on_study;
        out.codes[k] = c.code[i];
        out.subjects[k] = c.subject[i];
        ++k;
    }
    return k;
}

} // namespace

int pick_compress(const SetColumns& c, int candidates, float t, bool final, PickedList out)
{
    return pick_lanes(c, candidates, t, final, out);
}

} // namespace trialsim::x86

#endif
