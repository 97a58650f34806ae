#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "boundaries/boundary_search.h"
#include "boundaries/vector_boundary_search.h"
#include "numerics/kernel_set_testing.h"

namespace trialsim {
namespace {

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

class VectorKernel : public KernelSetTest {};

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
            v = r < 0.1f ? v : r < 0.15f ? v * 0.9f : v + unit(rng) * 3.0f; // stall, fall or rise
            info[i] = v;
        }
        if (trial % 37 == 0) info[k] = 5.0e-5f; // equal spacing
        AnalysisArray c{};
        for (int i = 1; i < k; ++i) c[i] = 1.5f + unit(rng) * 3.5f;
        AnalysisArray alpha{};
        alpha[k] = trial % 29 == 0 ? 0.9f : 1.0e-4f + unit(rng) * 0.1f; // 0.9: a target the search misses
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

INSTANTIATE_TEST_SUITE_P(Kernels, VectorKernel, ::testing::Values(KernelSet::avx2, KernelSet::avx512),
                         [](const ::testing::TestParamInfo<KernelSet>& param_info) {
                             return std::string(kernel_set_name(param_info.param));
                         });

} // namespace
} // namespace trialsim
