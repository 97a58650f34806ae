#include "numerics/vector_pow.h"

#include <cmath>

#include "numerics/x86_kernels.h"

namespace trialsim {

void vector_pow(KernelSet set, const float* x, float y, float* out, int n)
{
#if TRIALSIM_X86_KERNELS
    // The kernels take the library's ordinary path only, which these
    // exponents never reach.
    const bool ordinary_exponent = y != 0.0f && std::isfinite(y);
    if (ordinary_exponent && set == KernelSet::avx512) return x86::pow_avx512(x, y, out, n);
    if (ordinary_exponent && set == KernelSet::avx2) return x86::pow_avx2(x, y, out, n);
#else
    (void)set;
#endif
    for (int i = 0; i < n; ++i) out[i] = std::pow(x[i], y);
}

} // namespace trialsim
