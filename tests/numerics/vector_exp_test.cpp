#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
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

// The densities of the boundary search where the mirror term -x of a node
// is about as small beside the term x as a float sum can still notice:
// exponents about 25 ln 2 apart, on both sides of the gap at which the
// kernels leave the mirror's exponential out. Half the cases keep one node
// only, so that its two terms alone make the sum.
TEST_P(VectorKernel, DensityGivesTheBitsOfTheScalarDensityWhereTheMirrorTermBarelyCounts)
{
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    constexpr int points = 40;
    long long mismatches = 0;
    int near_the_gap = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        ConditionalDensityTerms t{};
        t.sd = 0.05f + unit(rng);
        t.scale = 1.0f + unit(rng);
        const int only = trial % 2 == 0 ? static_cast<int>(unit(rng) * 11.99f) : -1;
        for (int l = 0; l < ConditionalDensityTerms::nodes; ++l) {
            t.positive[l] = 0.1f + 3.0f * unit(rng);
            t.negative[l] = -t.positive[l];
            t.weighted[l] = only < 0 || only == l ? 0.01f + unit(rng) : 0.0f;
        }
        // Points y where the two exponents of a node lie 16 to 19 apart:
        // they differ by 2 x y / sd^2.
        const float x = t.positive[only < 0 ? trial % ConditionalDensityTerms::nodes : only];
        std::vector<float> y(points);
        for (int i = 0; i < points; ++i) {
            const float gap = 16.0f + 3.0f * static_cast<float>(i) / points;
            y[static_cast<std::size_t>(i)] = gap * t.sd * t.sd / (2.0f * x);
            near_the_gap += gap > 17.2f && gap < 17.6f;
        }
        std::vector<float> out(points);
        vector_conditional_density(GetParam(), t, y.data(), out.data(), points);
        for (int i = 0; i < points; ++i)
            mismatches +=
                bits(out[static_cast<std::size_t>(i)]) != bits(conditional_density(t, y[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(near_the_gap, 10000);
}

INSTANTIATE_TEST_SUITE_P(Kernels, VectorKernel, ::testing::Values(KernelSet::avx2, KernelSet::avx512),
                         [](const ::testing::TestParamInfo<KernelSet>& param_info) {
                             return std::string(kernel_set_name(param_info.param));
                         });

} // namespace
} // namespace trialsim
