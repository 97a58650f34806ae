#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "boundaries/boundary_search.h"
#include "boundaries/normal_density_kernel.h"
#include "boundaries/vector_boundary_search.h"

namespace trialsim {
namespace {

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// The vectorised kernels that run on this processor, when the library's
// std::exp is the build they reproduce.
std::vector<DensityKernel> kernels_to_test()
{
    std::vector<DensityKernel> kernels;
    if (usable_density_kernel() == DensityKernel::scalar) return kernels;
    for (const DensityKernel k : {DensityKernel::avx2, DensityKernel::avx512})
        if (density_kernel_runs(k)) kernels.push_back(k);
    return kernels;
}

class VectorKernel : public ::testing::TestWithParam<DensityKernel> {
protected:
    void SetUp() override
    {
        const std::vector<DensityKernel> kernels = kernels_to_test();
        if (std::find(kernels.begin(), kernels.end(), GetParam()) == kernels.end())
            GTEST_SKIP() << "this processor or library does not take this kernel";
    }
};

// The vectorised exponential against std::exp at every float the normal
// density passes to it: the exponents -(x/2) x - 0.9189385 above the cut at
// -87, that is every float of (-87, -0.9189385] (about 55 million).
TEST_P(VectorKernel, ExpGivesTheBitsOfStdExpAtEveryArgumentOfTheDensity)
{
    const std::uint32_t first = bits(-0.9189385f);
    const std::uint32_t last = bits(-87.0f);  // negative floats: larger bits, larger magnitude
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

// The searches of the boundary update on random looks: information that
// rises, stalls or falls (skipped looks), equal spacing below 1.0E-4,
// boundaries that make the search fail, one and two sides, and the sides = 3
// quirk. Every c[k] and failure flag must agree bit for bit.
TEST_P(VectorKernel, SearchGivesTheBitsOfSearchBoundary)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int failures = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        const int k = 2 + trial % 11;
        AnalysisArray info{};
        float v = unit(rng) * 2.0f;
        for (int i = 1; i <= k; ++i) {
            const float r = unit(rng);
            v = r < 0.1f ? v : r < 0.15f ? v * 0.9f : v + unit(rng) * 3.0f;  // stall, fall or rise
            info[i] = v;
        }
        if (trial % 37 == 0) info[k] = 5.0e-5f;  // equal spacing
        AnalysisArray c{};
        for (int i = 1; i < k; ++i) c[i] = 1.5f + unit(rng) * 3.5f;
        AnalysisArray alpha{};
        alpha[k] = trial % 29 == 0 ? 0.9f : 1.0e-4f + unit(rng) * 0.1f;  // 0.9: a target the search misses
        const int sides = 1 + trial % 3;
        AnalysisArray c_reference = c;
        AnalysisArray c_vector = c;
        int failed_reference = -1;
        int failed_vector = -1;
        search_boundary(k, info, alpha, sides, failed_reference, c_reference);
        vector_search_boundary(GetParam(), k, info, alpha, sides, failed_vector, c_vector);
        ASSERT_EQ(failed_vector, failed_reference) << "trial " << trial;
        for (int i = 1; i <= max_analyses; ++i) ASSERT_EQ(bits(c_vector[i]), bits(c_reference[i])) << "trial " << trial;
        failures += failed_reference;
    }
    EXPECT_GT(failures, 10);
}

INSTANTIATE_TEST_SUITE_P(Kernels, VectorKernel, ::testing::Values(DensityKernel::avx2, DensityKernel::avx512),
                         [](const ::testing::TestParamInfo<DensityKernel>& param_info) {
                             return param_info.param == DensityKernel::avx2 ? std::string("avx2")
                                                                            : std::string("avx512");
                         });

} // namespace
} // namespace trialsim
