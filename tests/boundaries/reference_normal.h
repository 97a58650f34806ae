#pragma once
// Double-precision normal distribution from the C library's erfc, as a
// reference that shares no code or constants with the single-precision
// routines under test.

#include <cmath>

namespace trialsim::reference {

inline constexpr double pi = 3.14159265358979323846;

inline double density(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2.0 * pi); }

/// P(Z < z).
inline double cdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

/// P(Z > z).
inline double upper_tail(double z) { return 0.5 * std::erfc(z / std::sqrt(2.0)); }

/// z with P(Z < z) = p, by bisection on the cdf (for p from about 1e-300 up).
inline double quantile(double p)
{
    double low = -40.0;
    double high = 40.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (low + high);
        if (cdf(mid) < p)
            low = mid;
        else
            high = mid;
    }
    return 0.5 * (low + high);
}

} // namespace trialsim::reference
