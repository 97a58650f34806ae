#include "numerics/set_pick.h"

#include "numerics/cpu_features.h"
#include "numerics/x86_kernels.h"

namespace trialsim {

namespace {

// Writes every candidate and advances past the picked ones only, so that the
// loop has no branch.
int pick_scalar(const SetColumns& c, int candidates, float t, bool final, PickedList out)
{
    int k = 0;
    for (int i = 0; i < candidates; ++i) {
        const SetStanding s = set_standing(t, c.entry[i], c.event[i], c.censoring[i]);
        out.times[k] = final ? c.final_time[i] : s.on_study;
        out.codes[k] = c.code[i];
        out.subjects[k] = c.subject[i];
        k += (s.in_set && s.final == final) ? 1 : 0;
    }
    return k;
}

} // namespace

int pick_in_set(KernelSet set, const SetColumns& columns, int candidates, float t, bool final, PickedList out)
{
#if TRIALSIM_X86_KERNELS
    // Only AVX-512 has compress stores, and those of bytes and words come
    // with VBMI2.
    if (set == KernelSet::avx512 && cpu_features().avx512_compress)
        return x86::pick_compress(columns, candidates, t, final, out);
#else
    (void)set;
#endif
    return pick_scalar(columns, candidates, t, final, out);
}

} // namespace trialsim
