#pragma once
// Kernel sets by name in the tests' messages and parameter lists.

#include <ostream>

#include "numerics/kernel_set.h"

namespace trialsim {

inline void PrintTo(KernelSet set, std::ostream* os) { *os << kernel_set_name(set); }

} // namespace trialsim
