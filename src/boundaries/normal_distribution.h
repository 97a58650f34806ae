#pragma once
// The standard normal distribution in single precision: the density, the tail
// area (algorithm AS 66, Hill 1973) and the quantile (algorithm AS 70, Odeh
// and Evans 1974). Every boundary computation uses these and no other
// approximation, so that boundaries come out the same on every build.

#include "numerics/normal_density.h"

namespace trialsim {

/// AS 66: P(Z > z) when upper is set, otherwise P(Z < z). Exactly 0 (or 1)
/// beyond z = 7 for the lower tail and beyond z = 18.66 for the upper tail.
float normal_tail(float z, bool upper);

/// AS 70: the z with P(Z < z) = p. On success ifault = 0; when p lies outside
/// [1.0E-20, 1 - 1.0E-20] (or is not a number) ifault = 1 and the result is 0.
float normal_quantile(float p, int& ifault);

} // namespace trialsim
