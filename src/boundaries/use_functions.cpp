#include "boundaries/use_functions.h"

#include <cmath>

#include "boundaries/normal_distribution.h"

namespace trialsim {

namespace {
// e - 1 as the Pocock-type function has always been evaluated: 1.71828 in
// single precision (1.7182799577713013), not e - 1 to full precision.
constexpr float pocock_constant = 1.71828f;
} // namespace

float obrien_fleming_use(float alpha, float t)
{
    int ifault = 0;
    // ifault is not checked, so a failed quantile leaves z = 0.
    const float z = normal_quantile(1.0f - alpha * 0.5f, ifault);
    // At t = 1 this returns twice the upper tail at z. As t falls, z / sqrt(t) passes 18.66 and
    // the error becomes exactly 0.
    return 2.0f * normal_tail(z / std::sqrt(t), true);
}

float pocock_use(float alpha, float t) { return alpha * std::log(1.0f + pocock_constant * t); }

float linear_use(float alpha, float t) { return alpha * t; }

float siegmund_use(float b, float v, float v_min)
{
    return normal_density(b) * (b - 1.0f / b) * std::log(v / v_min) + 4.0f * normal_density(b) / b;
}

float use_function_error(int use_function, float alpha, float t, float b, float v, float v_min)
{
    switch (use_function) {
    case use_obrien_fleming: return obrien_fleming_use(alpha, t);
    case use_pocock: return pocock_use(alpha, t);
    case use_linear: return linear_use(alpha, t);
    // Any code outside the three named ones lands here and uses b, v and v_min, ignoring alpha and
    // t.
    default: return siegmund_use(b, v, v_min);
    }
}

} // namespace trialsim
