/*
 * Tests the registry of kernel sets: each set's name parses back to it and nothing else parses,
 * the scalar set is always usable, a set the processor cannot run is refused with a message naming
 * it, AVX-512 support implies AVX2 support, and without a named set the process uses the last
 * usable one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "numerics/kernel_set.h"

namespace trialsim {
namespace {

TEST(KernelSetNames, ReadBackAndNothingElseIsASet)
{
    for (const KernelSet set : every_kernel_set) EXPECT_EQ(parse_kernel_set(kernel_set_name(set)), set);
    // Parsing is exact: an empty word, another case, a missing or extra character, or an unknown
    // set name all give no set.
    for (const char* word : {"", "AVX2", "avx", "avx-512", "scalar ", "sse2"})
        EXPECT_FALSE(parse_kernel_set(word).has_value()) << word;
}

TEST(KernelSetRefusal, ScalarIsAlwaysUsable)
{
    EXPECT_TRUE(processor_runs(KernelSet::scalar));
    EXPECT_EQ(kernel_set_refusal(KernelSet::scalar), "");
}

TEST(KernelSetRefusal, ASetThatDoesNotRunIsRefusedByName)
{
    for (const KernelSet set : every_kernel_set) {
        if (processor_runs(set)) continue;
        const std::string refusal = kernel_set_refusal(set);
        EXPECT_NE(refusal.find(std::string(kernel_set_name(set))), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("lacks"), std::string::npos) << refusal;
    }
}

TEST(KernelSetRefusal, AVX512NeedsWhatAVX2Needs)
{
    if (!processor_runs(KernelSet::avx512)) GTEST_SKIP() << "this processor lacks AVX-512";
    EXPECT_TRUE(processor_runs(KernelSet::avx2));
}

// Without a set named in the environment the process takes the fastest
// usable one.
TEST(KernelSetChoice, IsTheFastestUsableSetUnlessOneIsNamed)
{
    // A named set overrides the automatic choice, so there is nothing to compare against here.
    if (std::getenv(kernels_variable) != nullptr) GTEST_SKIP() << kernels_variable << " is set";
    KernelSet fastest = KernelSet::scalar;
    // Keeping the last usable set assumes every_kernel_set runs from slowest to fastest; scalar is
    // the start because it is never refused.
    for (const KernelSet set : every_kernel_set)
        if (kernel_set_refusal(set).empty()) fastest = set;
    EXPECT_EQ(kernel_set(), fastest);
}

} // namespace
} // namespace trialsim
