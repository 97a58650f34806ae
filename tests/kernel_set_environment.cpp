// For test programs that CTest runs once per kernel set, with the set named
// in TRIALSIM_KERNELS: the whole program is skipped where this machine cannot
// use that set, and fails where the process would not run it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "numerics/kernel_set.h"

namespace trialsim {
namespace {

class RequestedKernelSet : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* named = std::getenv(kernels_variable);
        if (named == nullptr) return;
        const std::optional<KernelSet> set = parse_kernel_set(named);
        ASSERT_TRUE(set.has_value()) << kernels_variable << " names no kernel set: " << named;
        const std::string refusal = kernel_set_refusal(*set);
        if (!refusal.empty()) GTEST_SKIP() << refusal;
        ASSERT_EQ(kernel_set_name(kernel_set()), kernel_set_name(*set));
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new RequestedKernelSet);

} // namespace
} // namespace trialsim
