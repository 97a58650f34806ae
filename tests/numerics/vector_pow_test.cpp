#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numerics/kernel_set_testing.h"
#include "numerics/vector_pow.h"

namespace trialsim {
namespace {

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// The vectorised power against std::pow.
class PowerKernels : public KernelSetTest {
protected:
    // Every `step`-th float of [0, 1] (and 1) raised to y, against std::pow;
    // the number of mismatches.
    long long sweep(float y, std::uint32_t step) const
    {
        constexpr int chunk = 4096;
        std::vector<float> x(chunk);
        std::vector<float> out(chunk);
        const std::uint32_t one = bits(1.0f);
        long long mismatches = 0;
        for (std::uint64_t b = 0; b <= one;) {
            int n = 0;
            for (; n < chunk && b <= one; ++n, b += step)
                x[static_cast<std::size_t>(n)] = std::bit_cast<float>(static_cast<std::uint32_t>(b));
            vector_pow(GetParam(), x.data(), y, out.data(), n);
            for (int i = 0; i < n; ++i)
                mismatches +=
                    bits(out[static_cast<std::size_t>(i)]) != bits(std::pow(x[static_cast<std::size_t>(i)], y));
        }
        return mismatches;
    }
};

// The exponents of the benchmark designs and others, at every 1999th float of
// [0, 1] (about half a million bases each, zero and subnormal bases included).
// The whole of [0, 1] (about 1.07E9 bases) is swept by the disabled test
// below, run by hand: --gtest_also_run_disabled_tests.
TEST_P(PowerKernels, GivesTheBitsOfStdPowOnADenseGridOfBases)
{
    for (const float y : {0.5f, 2.0f, 1.0f, 1.5f, 0.3f, 3.0f, 1.7f, 0.25f, 4.0f, -0.5f, 7.9f, 1.0e-3f})
        EXPECT_EQ(sweep(y, 1999), 0) << "y = " << y;
}

TEST_P(PowerKernels, DISABLED_GivesTheBitsOfStdPowAtEveryBaseInZeroToOne)
{
    for (const float y : {0.5f, 2.0f, 1.5f, 0.3f, 3.0f, 1.7f, 0.25f, 4.0f, -0.5f})
        EXPECT_EQ(sweep(y, 1), 0) << "y = " << y;
}

// Random bases and exponents, with the cases the kernels hand to std::pow:
// exponents 0, infinite or not a number; bases zero, subnormal, negative,
// infinite or not a number; products y log2 x beyond 126 in size.
TEST_P(PowerKernels, GivesTheBitsOfStdPowAtRandomAndUnusualArguments)
{
    std::mt19937 rng(4242);
    std::uniform_real_distribution<float> base(0.0f, 2.0f);
    std::uniform_real_distribution<float> exponent(-20.0f, 20.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> unusual_bases = {0.0f, -0.0f, 1.0e-40f, 1.0e-45f, -0.5f, inf, -inf, nan, 1.0f, 1.0e-30f};
    std::vector<float> x(61);
    std::vector<float> out(61);
    for (int trial = 0; trial < 20000; ++trial) {
        const float y = trial % 50 == 0
                            ? std::vector<float>{0.0f, -0.0f, inf, -inf, nan}[static_cast<std::size_t>(trial / 50 % 5)]
                            : exponent(rng);
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = i % 7 == 0 ? unusual_bases[(static_cast<std::size_t>(trial) + i) % unusual_bases.size()] : base(rng);
        vector_pow(GetParam(), x.data(), y, out.data(), static_cast<int>(x.size()));
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_EQ(bits(out[i]), bits(std::pow(x[i], y))) << "x = " << x[i] << ", y = " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, PowerKernels, ::testing::Values(KernelSet::avx2, KernelSet::avx512),
                         [](const ::testing::TestParamInfo<KernelSet>& param_info) {
                             return std::string(kernel_set_name(param_info.param));
                         });

} // namespace
} // namespace trialsim
