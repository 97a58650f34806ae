#pragma once
// Kernel sets in the tests: by name in messages and parameter lists, and a
// fixture whose cases skip a set that this machine cannot run.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "numerics/kernel_set.h"

namespace trialsim {

inline void PrintTo(KernelSet set, std::ostream* os) { *os << kernel_set_name(set); }

/// A case per kernel set; a set this processor or build lacks is skipped with its reason.
class KernelSetTest : public ::testing::TestWithParam<KernelSet> {
protected:
    void SetUp() override
    {
        const std::string refusal = kernel_set_refusal(GetParam());
        if (!refusal.empty()) GTEST_SKIP() << refusal;
    }
};

} // namespace trialsim
