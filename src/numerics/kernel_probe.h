#pragma once
// The check that a kernel set gives the maths library's bits.

#include "numerics/kernel_set.h"

namespace trialsim {

/// Whether every kernel of `set` gives this process's std::exp and std::pow
/// bit for bit on a probe of 40 960 arguments each, spread over the whole
/// range each kernel meets; `set` must run here.
bool kernels_agree_with_library(KernelSet set);

} // namespace trialsim
