#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/gaussian_sum.h"

namespace trialsim {
namespace {

// Against the sum with std::exp: counts odd and even, below and above a
// group of four, points near y and far beyond the reach of the exponential.
TEST(GaussianSum, AgreesWithTheSumOfStdExpToARelative1E14)
{
    for (const int count : {0, 1, 2, 3, 4, 5, 7, 8, 13, 64}) {
        for (const double y : {-0.3, 0.0, 1.7}) {
            std::vector<double> x;
            std::vector<double> weighted;
            for (int l = 0; l < count; ++l) {
                x.push_back(-2.0 + 0.37 * l);
                weighted.push_back(0.1 + 0.01 * l);
            }
            const double half_precision = 0.5 / (0.4 * 0.4);
            double expected = 0.0;
            for (int l = 0; l < count; ++l) {
                const double u =
                    (y - x[static_cast<std::size_t>(l)]) * (y - x[static_cast<std::size_t>(l)]) * half_precision;
                expected += weighted[static_cast<std::size_t>(l)] * std::exp(-std::min(u, 40.0));
            }
            const double got = gaussian_sum(x.data(), weighted.data(), count, y, half_precision);
            EXPECT_NEAR(got, expected, 1.0e-14 * std::fabs(expected)) << "count " << count << ", y " << y;
        }
    }
}

} // namespace
} // namespace trialsim
