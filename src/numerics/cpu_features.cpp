/*
 * Asks the processor once, through the compiler's __builtin_cpu_supports, and keeps the answer in
 * a function-local static. Each flag requires the one before, so avx512_compress implies avx512,
 * which implies avx2_fma.
 */
#include "numerics/cpu_features.h"

#include "numerics/x86_kernels.h"

namespace trialsim {

namespace {

CpuFeatures asked_features()
{
    CpuFeatures f;
#if TRIALSIM_X86_KERNELS
    f.avx2_fma = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    f.avx512 = f.avx2_fma && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
               __builtin_cpu_supports("avx512dq");
    f.avx512_compress = f.avx512 && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2");
#endif
    return f;
}

} // namespace

const CpuFeatures& cpu_features()
{
    static const CpuFeatures features = asked_features();
    return features;
}

} // namespace trialsim
