#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "numerics/kernel_set_testing.h"
#include "numerics/vector_exp.h"

namespace trialsim {
namespace {

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

class VectorKernel : public KernelSetTest {};

// The vectorised exponential against std::exp at every float the normal
// density passes to it: the exponents -(x/2) x - 0.9189385 above the cut at
// -87, that is every float of (-87, -0.9189385] (about 55 million).
TEST_P(VectorKernel, ExpGivesTheBitsOfStdExpAtEveryArgumentOfTheDensity)
{
    const std::uint32_t first = bits(-0.9189385f);
    const std::uint32_t last = bits(-87.0f); // negative floats: larger bits, larger magnitude
    constexpr int chunk = 4096;
    std::vector<float> x(chunk);
    std::vector<float> out(chunk);
    long long mismatches = 0;
    float first_mismatch = 0.0f;
    for (std::uint32_t b = first; b <= last;) {
        int n = 0;
        for (; n < chunk && b <= last; ++n, ++b) x[static_cast<std::size_t>(n)] = std::bit_cast<float>(b);
        vector_exp(GetParam(), x.data(), out.data(), n);
        for (int i = 0; i < n; ++i) {
            const float expected = std::exp(x[static_cast<std::size_t>(i)]);
            if (bits(out[static_cast<std::size_t>(i)]) != bits(expected)) {
                if (mismatches++ == 0) first_mismatch = x[static_cast<std::size_t>(i)];
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "first at " << first_mismatch;
}

INSTANTIATE_TEST_SUITE_P(Kernels, VectorKernel, ::testing::Values(KernelSet::avx2, KernelSet::avx512),
                         [](const ::testing::TestParamInfo<KernelSet>& param_info) {
                             return std::string(kernel_set_name(param_info.param));
                         });

} // namespace
} // namespace trialsim
