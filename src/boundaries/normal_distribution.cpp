/*
 * Computes the standard normal tail area by AS 66 and the quantile by AS 70 in single precision.
 * normal_tail folds a negative z into the opposite tail, then uses a rational form near zero or a
 * continued fraction scaled by exp(-z²/2) further out. normal_quantile reduces p to its smaller
 * tail, builds the root from it with quantile_root, and corrects that root with a ratio of two
 * quartics before restoring the sign.
 */
#include "boundaries/normal_distribution.h"

#include <cfloat>
#include <cmath>

namespace trialsim {

namespace {

// AS 66. q is 0.39990345 rather than the published 0.39990348504: the
// boundaries of this system were always computed with this value.
constexpr float tail_lower_limit = 7.0f;
constexpr float tail_upper_limit = 18.66f;
constexpr float tail_branch = 1.28f;
constexpr float tail_p = 0.398942280444f;
constexpr float tail_q = 0.39990345f;
constexpr float tail_r = 0.398942280385f;
constexpr float tail_a1 = 5.75885480458f;
constexpr float tail_a2 = 2.62433121679f;
constexpr float tail_a3 = 5.92885724438f;
constexpr float tail_b1 = -29.8213557807f;
constexpr float tail_b2 = 48.6959930692f;
constexpr float tail_c1 = -3.8052e-8f;
constexpr float tail_c2 = 3.98064794e-4f;
constexpr float tail_c3 = -0.151679116635f;
constexpr float tail_c4 = 4.8385912808f;
constexpr float tail_c5 = 0.742380924027f;
constexpr float tail_c6 = 3.99019417011f;
constexpr float tail_d1 = 1.00000615302f;
constexpr float tail_d2 = 1.98615381364f;
constexpr float tail_d3 = 5.29330324926f;
constexpr float tail_d4 = -15.1508972451f;
constexpr float tail_d5 = 30.789933034f;

// AS 70.
constexpr float quantile_limit = 1.0e-20f;
constexpr float quantile_p0 = -0.322232431088f;
constexpr float quantile_p1 = -1.0f;
constexpr float quantile_p2 = -0.342242088547f;
constexpr float quantile_p3 = -0.0204231210245f;
constexpr float quantile_p4 = -0.453642210148e-4f;
constexpr float quantile_q0 = 0.0993484626060f;
constexpr float quantile_q1 = 0.588581570495f;
constexpr float quantile_q2 = 0.531103462366f;
constexpr float quantile_q3 = 0.103537752850f;
constexpr float quantile_q4 = 0.38560700634e-2f;

// sqrt(ln(1 / ps^2)). For ps below about 5.4E-20 the reciprocal of the
// square overflows single precision and the quantile would come out as NaN;
// there the same quantity is taken as sqrt(2 ln(1 / ps)).
float quantile_root(float ps)
{
    const float reciprocal = 1.0f / (ps * ps);
    if (reciprocal <= FLT_MAX) return std::sqrt(std::log(reciprocal));
    return std::sqrt(2.0f * std::log(1.0f / ps));
}

} // namespace

float normal_tail(float z, bool upper)
{
    // P(Z > -z) equals P(Z < z), so one positive z serves both tails; at z = 0 the flip is
    // harmless because both tails are 0.5.
    if (z <= 0.0f) {
        z = -z;
        upper = !upper;
    }
    float tail = 0.0f;
    // Outside this range tail stays 0. So normal_tail(8, false) returns 1 - 0 = 1, and
    // normal_tail(20, true) returns 0.
    if (z <= tail_lower_limit || (upper && z <= tail_upper_limit)) {
        const float y = z * z / 2.0f;
        // Up to z = 1.28 the rational form in y = z²/2 is subtracted from 0.5; beyond it the
        // continued fraction in z takes over.
        if (z <= tail_branch) {
            tail = 0.5f - z * (tail_p - tail_q * y / (y + tail_a1 + tail_b1 / (y + tail_a2 + tail_b2 / (y + tail_a3))));
        } else {
            tail =
                tail_r * std::exp(-y) /
                (z + tail_c1 +
                 tail_d1 / (z + tail_c2 +
                            tail_d2 / (z + tail_c3 +
                                       tail_d3 / (z + tail_c4 + tail_d4 / (z + tail_c5 + tail_d5 / (z + tail_c6))))));
        }
    }
    // tail always holds the upper area here, so the lower area is its complement.
    return upper ? tail : 1.0f - tail;
}

float normal_quantile(float p, int& ifault)
{
    ifault = 1;
    const float ps = p > 0.5f ? 1.0f - p : p;
    // A NaN fails every comparison, so the negated test sends it here together with ps below
    // 1.0E-20.
    if (!(ps >= quantile_limit)) return 0.0f; // also catches a NaN p
    ifault = 0;
    // Only p = 0.5 gets here, and its quantile is exactly 0.
    if (ps == 0.5f) return 0.0f;
    const float yi = quantile_root(ps);
    const float numerator =
        (((yi * quantile_p4 + quantile_p3) * yi + quantile_p2) * yi + quantile_p1) * yi + quantile_p0;
    const float denominator =
        (((yi * quantile_q4 + quantile_q3) * yi + quantile_q2) * yi + quantile_q1) * yi + quantile_q0;
    const float result = yi + numerator / denominator;
    // The formula gives the positive quantile of the smaller tail; for p below one half it is
    // mirrored, so p = 0.025 and p = 0.975 differ only in sign.
    return p < 0.5f ? -result : result;
}

} // namespace trialsim
