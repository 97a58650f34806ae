// Run once per kernel set: the Gaussian sums of the boundary guard have the
// same bits whichever set the process uses, so that its decisions do too.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "numerics/gaussian_sum.h"

namespace trialsim {
namespace {

struct SumCase {
    int count;
    double y;
    double sum; // of the two-lane sums, with the scalar set
};

// Counts around the groups of four (and of eight, which the AVX-512 set
// takes at once) and the pairs left over, points near y and far from it.
constexpr SumCase cases[] = {
    {1, -0x1.3333333333333p-2, 0x1.915aaf440d7b3p-17},  {1, 0x1.b333333333333p+0, 0x1.f58ea0f5e903ap-62},
    {3, -0x1.3333333333333p-2, 0x1.d6e61e53ed39bp-8},   {3, 0x1.b333333333333p+0, 0x1.5b8a65aea4695p-43},
    {4, -0x1.3333333333333p-2, 0x1.a1b41e45b95ffp-5},   {4, 0x1.b333333333333p+0, 0x1.c2a2540c814e9p-34},
    {5, -0x1.3333333333333p-2, 0x1.5ee659786c579p-3},   {5, 0x1.b333333333333p+0, 0x1.ee55259345bf2p-26},
    {7, -0x1.3333333333333p-2, 0x1.84ffe0a84ecaep-2},   {7, 0x1.b333333333333p+0, 0x1.6c764281e8a54p-13},
    {8, -0x1.3333333333333p-2, 0x1.93a562b40d81ep-2},   {8, 0x1.b333333333333p+0, 0x1.f0ca796083149p-9},
    {9, -0x1.3333333333333p-2, 0x1.94efe2359e81dp-2},   {9, 0x1.b333333333333p+0, 0x1.2969ea5329b2p-5},
    {12, -0x1.3333333333333p-2, 0x1.94fc6c6c61ab9p-2},  {12, 0x1.b333333333333p+0, 0x1.fd023c8219f88p-2},
    {16, -0x1.3333333333333p-2, 0x1.94fc6c6ca0592p-2},  {16, 0x1.b333333333333p+0, 0x1.157d913c0f876p-1},
    {17, -0x1.3333333333333p-2, 0x1.94fc6c6ca0592p-2},  {17, 0x1.b333333333333p+0, 0x1.157d930573014p-1},
    {13, -0x1.3333333333333p-2, 0x1.94fc6c6ca045cp-2},  {13, 0x1.b333333333333p+0, 0x1.12da052146a7ep-1},
    {101, -0x1.3333333333333p-2, 0x1.94fc6c6ca0594p-2}, {101, 0x1.b333333333333p+0, 0x1.157d9307470efp-1},
};

TEST(GaussianSumBits, AreThoseOfTheTwoLaneSums)
{
    for (const SumCase& c : cases) {
        std::vector<double> x;
        std::vector<double> weighted;
        for (int l = 0; l < c.count; ++l) {
            x.push_back(-2.0 + 0.37 * l);
            weighted.push_back(0.1 + 0.01 * l);
        }
        const double got = gaussian_sum(x.data(), weighted.data(), c.count, c.y, 0.5 / (0.4 * 0.4));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(c.sum))
            << "count " << c.count << ", y " << c.y << ": " << got << " instead of " << c.sum;
    }
}

} // namespace
} // namespace trialsim
