/*
 * Evaluates the standard normal density in single precision, giving zero at or below the exponent
 * cut.
 */
#include "numerics/normal_density.h"

#include <cmath>

namespace trialsim {

float normal_density(float x)
{
    const float exponent = -(0.5f * x) * x - log_sqrt_two_pi;
    if (exponent <= density_exponent_cut) return 0.0f;
    return std::exp(exponent);
}

} // namespace trialsim
