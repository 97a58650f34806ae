#pragma once
// What the processor offers the vectorised kernels; all false off x86 and in
// a build without SIMD. The only place that asks the processor.

namespace trialsim {

struct CpuFeatures {
    bool avx2_fma = false;        // AVX2 and fused multiply-add
    bool avx512 = false;          // AVX-512 F, VL and DQ (with the above)
    bool avx512_compress = false; // AVX-512 BW and VBMI2: byte and word compress stores (with the above)
};

/// Asked once per process.
const CpuFeatures& cpu_features();

} // namespace trialsim
